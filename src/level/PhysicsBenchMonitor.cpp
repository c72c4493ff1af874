/*
 * Drives the bench locomotive and accumulates its figures for the run report. Sample adds the
 * movement since the previous sample, whichever callback took it, and Publish writes the totals on
 * each frame and once more on destruction.
 */
#include "level/PhysicsBenchMonitor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/RunReport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void PhysicsBenchMonitor::SetLocomotive(engine::Rigidbody* body, std::vector<engine::Rigidbody*> drivenWheels) {
    locomotive_ = body;
    wheels_.assign(drivenWheels.begin(), drivenWheels.end());
    // Makes the next sample a fresh starting point; otherwise the gap between the old and new body
    // would count as distance driven. The totals so far are kept.
    hasLast_ = false;
}

void PhysicsBenchMonitor::FixedUpdate() {
    Sample();
    for (const auto& w : wheels_) {
        if (w) w->AddRelativeTorque(engine::Vec3(kDriveTorque, 0.0f, 0.0f));
    }
}

void PhysicsBenchMonitor::Update() {
    Sample();
    Publish();
}

void PhysicsBenchMonitor::OnDestroy() {
    Sample();
    Publish();
}

void PhysicsBenchMonitor::Sample() {
    if (!locomotive_) return;
    const engine::Vec3 p = locomotive_->Position();
    if (hasLast_) distance_ += glm::length(p - last_);
    // Without a centre line there is nothing to measure from, so the largest offset stays as it
    // was.
    if (!line_.Chords().empty()) offsetMax_ = std::max(offsetMax_, line_.DistanceTo(p));
    // The height of the body's turned up axis: 1 upright, 0 lying on its side, negative when
    // overturned.
    upMin_ = std::min(upMin_, (locomotive_->Rotation() * engine::Vec3(0.0f, 1.0f, 0.0f)).y);
    last_ = p;
    hasLast_ = true;
}

void PhysicsBenchMonitor::Publish() {
    engine::RunReport* report = GetEngine().GetServices().Get<engine::RunReport>();
    if (report == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", distance_);
    report->Set("bench_distance", text);
    report->Set("bench_trigger_entries", std::to_string(triggerEntries_));
    std::snprintf(text, sizeof text, "%.3f", offsetMax_);
    report->Set("bench_offset_max", text);
    std::snprintf(text, sizeof text, "%.3f", upMin_);
    report->Set("bench_up_min", text);
}

void PhysicsBenchTrigger::OnTriggerEnter(engine::Collider& other) {
    // Colliders with no rigidbody attached are not counted.
    if (monitor_ && other.AttachedRigidbody() != nullptr) monitor_->CountEntry();
}

}  // namespace game
