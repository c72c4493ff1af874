/*
 * Start notes each car's ride height, then every fixed step Sample measures all cars and
 * FixedUpdate runs one timer for the whole train, so different cars may keep it going in turn.
 * Publish copies the peaks to the run report when they have grown enough and again on disable.
 */
#include "level/DerailWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/RunState.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {

/// Offsets are measured out to this many times kMaxOffset, no further.
constexpr float kOffsetReach = 2.0f;
/// The report is brought up to date when a figure has grown by this much.
constexpr float kTiltStep = 0.01f;
// Both steps equal the last decimal that Publish prints, which keeps rewrites of the report few.
constexpr float kOffsetStep = 0.001f;

}  // namespace

void DerailWatch::Start() {
    train_ = GetGameObject().GetComponent<TrainManager>();
    cars_.clear();
    const auto watch = [this](engine::Rigidbody* body) {
        // Measured against the rails under this car, so climbing a grade later does not count as
        // offset.
        if (body != nullptr) cars_.push_back({body, body->Position().y - RailHeight(body->Position())});
    };
    watch(GetGameObject().GetComponent<engine::Rigidbody>());
    if (const TrainManager* train = train_.Get()) {
        for (engine::Rigidbody* coach : train->_constraints) watch(coach);
    }
}

bool DerailWatch::Sample() {
    bool off = false;
    const float reach = kOffsetReach * kMaxOffset;
    for (const Car& car : cars_) {
        const engine::Rigidbody* body = car.body.Get();
        if (body == nullptr) continue;
        // The roll about the car's length: how far its cross axis dips against how upright its up axis stands.
        const engine::Quat q = body->Rotation();
        const float across = (q * engine::Vec3(1.0f, 0.0f, 0.0f)).y;
        const float up = (q * engine::Vec3(0.0f, 1.0f, 0.0f)).y;
        // Pitch shrinks across and up alike, so their ratio leaves the roll alone: rolled 30° on
        // the level they are 0.5 and 0.87 in size, giving 30.
        const float tilt = glm::degrees(std::fabs(std::atan2(across, up)));
        const engine::Vec3 at = body->Position();
        float offset = std::min(std::fabs(at.y - RailHeight(at) - car.height), reach);
        // The larger of the two offsets counts, not their sum. The cap of 2 m lies above
        // kMaxOffset, so it cannot hide a car that is off.
        if (railOffset) offset = std::max(offset, std::min(railOffset(at, reach), reach));
        tiltMax_ = std::max(tiltMax_, tilt);
        offsetMax_ = std::max(offsetMax_, offset);
        off = off || tilt > kMaxTiltDegrees || offset > kMaxOffset;
    }
    return off;
}

void DerailWatch::FixedUpdate() {
    TrainManager* train = train_.Get();
    if (train == nullptr || train->isDummyAI || RunState::IsGameOver()) return;
    // A single step back within the limits starts the count again from zero.
    offFor_ = Sample() ? offFor_ + static_cast<float>(engine::FrameClock::kFixedDeltaTime) : 0.0f;
    if (tiltMax_ >= publishedTilt_ + kTiltStep || offsetMax_ >= publishedOffset_ + kOffsetStep) Publish();
    if (offFor_ >= kHoldSeconds) train->OnDerailed();
}

void DerailWatch::OnDisable() {
    if (train_ && !cars_.empty()) Publish();
}

void DerailWatch::Publish() {
    engine::RunReport* report = GetEngine().GetServices().Get<engine::RunReport>();
    // Noted even without a report, or FixedUpdate would call this again every step for the same
    // figures.
    publishedTilt_ = tiltMax_;
    publishedOffset_ = offsetMax_;
    if (report == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(tiltMax_));
    report->Set("train_tilt_max", text);
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(offsetMax_));
    report->Set("train_offset_max", text);
}

}  // namespace game
