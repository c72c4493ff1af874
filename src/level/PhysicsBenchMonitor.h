#pragma once
// The bench's bookkeeping: drives the locomotive's wheels in every fixed step,
// measures the locomotive's path length, how far it strays from the centre line
// and how far it tilts, counts trigger entries and keeps the run report's
// figures up to date.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "level/TrackPath.h"

namespace engine {
class Rigidbody;
}

namespace game {

class PhysicsBenchMonitor : public engine::Component {
public:
    static constexpr float kDriveTorque = 600.0f;  ///< N·m about each driven wheel's own axle

    void SetLocomotive(engine::Rigidbody* body, std::vector<engine::Rigidbody*> drivenWheels);
    /// The line the locomotive should follow (bench_offset_max measures from it).
    void SetCentreLine(TrackPath line) { line_ = std::move(line); }
    /// Called by the trigger boxes for each entry of a body's collider.
    void CountEntry() { ++triggerEntries_; }

    double Distance() const { return distance_; }
    std::int64_t TriggerEntries() const { return triggerEntries_; }
    /// Largest horizontal distance of the locomotive from the centre line so far, metres.
    float OffsetMax() const { return offsetMax_; }
    /// Smallest up component of the locomotive's up axis so far (1 = upright).
    float UpMin() const { return upMin_; }

    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Sample();
    void Publish();

    engine::Ref<engine::Rigidbody> locomotive_;
    std::vector<engine::Ref<engine::Rigidbody>> wheels_;
    engine::Vec3 last_{0.0f};
    bool hasLast_ = false;
    double distance_ = 0.0;
    TrackPath line_;
    float offsetMax_ = 0.0f;
    float upMin_ = 1.0f;
    std::int64_t triggerEntries_ = 0;
};

/// On each trigger box: reports entries of colliders that belong to a body.
class PhysicsBenchTrigger : public engine::Component {
public:
    explicit PhysicsBenchTrigger(PhysicsBenchMonitor& monitor) : monitor_(&monitor) {}
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<PhysicsBenchMonitor> monitor_;
};

}  // namespace game
