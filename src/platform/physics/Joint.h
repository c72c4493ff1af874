#pragma once
// Base of the joints. A joint sits on an object with a Rigidbody and ties that
// body to `connectedBody` (or to a fixed point in the world when there is none).
// The joint's frame is taken from the bodies' poses when it is first made in the
// world; the two bodies never collide with each other while it holds.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointRecord;
struct WorldImpl;
}

class Joint : public Component {
public:
    enum class Kind { Hinge, Fixed, Ball };

    ~Joint() override;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    /// Joint point in this object's frame (metres).
    const Vec3& Anchor() const { return anchor_; }
    void SetAnchor(const Vec3& anchor);

    virtual Kind JointKind() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Changed();
    PhysicsWorld* World() const { return world_; }

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;
    PhysicsWorld* world_ = nullptr;
    detail::JointRecord* record_ = nullptr;
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{0.0f};
};

/// Turns freely about one axis through the anchor (wheel axles), unless braked.
class HingeJoint : public Joint {
public:
    /// Hinge axis in this object's frame; +x unless set.
    const Vec3& Axis() const { return axis_; }
    void SetAxis(const Vec3& axis);
    Kind JointKind() const override { return Kind::Hinge; }

    /// Holds the hinge still against up to `newtonMetres` of torque about its
    /// axis (a parking brake); 0, the default, lets it turn freely. Takes effect
    /// from the next physics step; the joint is not made again.
    void SetBrakeTorque(float newtonMetres);
    float BrakeTorque() const { return brakeTorque_; }

private:
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    float brakeTorque_ = 0.0f;
};

/// Holds the two bodies in their relative pose.
class FixedJoint : public Joint {
public:
    Kind JointKind() const override { return Kind::Fixed; }
};

/// Keeps the anchor points of both bodies together and lets them turn freely (couplings).
class BallJoint : public Joint {
public:
    Kind JointKind() const override { return Kind::Ball; }
};

}  // namespace engine
