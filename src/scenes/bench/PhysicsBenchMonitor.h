#pragma once
// The bench's bookkeeping: drives the locomotive's wheels in every fixed step,
// measures the locomotive's path length, counts trigger entries and keeps the run
// report's figures up to date.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class PhysicsBenchMonitor : public engine::Component {
public:
    static constexpr float kDriveTorque = 600.0f;  ///< N·m about each driven wheel's own axle

    void SetLocomotive(engine::Rigidbody* body, std::vector<engine::Rigidbody*> drivenWheels);
    /// Called by the trigger boxes for each entry of a body's collider.
    void CountEntry() { ++triggerEntries_; }

    double Distance() const { return distance_; }
    std::int64_t TriggerEntries() const { return triggerEntries_; }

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
