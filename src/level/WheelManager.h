#pragma once
// A wheel of the player's train (on the wheel's own object, beside its
// Rigidbody): limits the wheel's spin and brakes it by raising its drag while
// the brake control is held, harder once the panic brakes are set, and at the
// panic drag whatever the brake does while the emergency brake is on. A braked
// wheel that has all but stopped is held still on its axle (its hinge's brake),
// so that a train braked to a stand stays standing on a grade, where the drag
// alone would let it creep downhill; letting go of the brake frees it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class HingeJoint;
class Rigidbody;
}

namespace game {

class WheelManager : public engine::Component {
public:
    /// Angular speed limit of the wheel, rad/s.
    static constexpr float kMaxAngularVelocity = 80.0f;
    /// Drag the wheel approaches while the brake is held.
    static constexpr float kBrakeDrag = 3.0f;
    /// Drag the wheel approaches under panic brakes.
    static constexpr float kPanicDrag = 10.0f;

    /// Below this speed (m/s) a braked wheel is held still.
    static constexpr float kHoldSpeed = 0.5f;
    /// Torque (N·m) with which a held wheel stays still: more than any grade's pull on it.
    static constexpr float kHoldTorque = 20000.0f;

    /// Rate (per second) at which the drag approaches its braking target (scene data).
    float dragspeed = 0.15f;

    void Awake() override;
    void Update() override;

private:
    /// The object's Rigidbody (looked up again only once the one found is gone).
    engine::Rigidbody* Body();
    /// The object's hinge (looked up again only once the one found is gone).
    engine::HingeJoint* Axle();
    /// Holds the wheel still on its axle, or lets it turn.
    void Hold(bool held);

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::HingeJoint> axle_;
};

}  // namespace game
