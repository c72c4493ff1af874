#pragma once
// A dynamic (or kinematic) body. Its colliders are the colliders on its own
// object and on child objects that have no nearer body of their own. Its pose is
// written to its object's transform after every fixed step; a pose set on the
// transform by code between steps moves the body there (a teleport).
//
// Drag and angular drag have the usual game-engine meaning: after each fixed
// step of dt seconds, velocity *= 1 / (1 + drag * dt) (angular velocity likewise
// with the angular drag). Both may be changed at any time.
//
// Values that are not finite (NaN, infinity) never reach the physics world: a
// setter or an Add call given one changes nothing and logs it (the first few
// times per body, then every 100th).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
struct WorldImpl;
}

/// How AddForce and AddTorque values are meant.
enum class ForceMode {
    Force,          ///< newtons (N·m): acts over the next fixed step, like a push held during it
    Acceleration,   ///< m/s² (rad/s²): as Force, independent of mass
    Impulse,        ///< N·s (N·m·s): changes the velocity at once
    VelocityChange  ///< m/s (rad/s): changes the velocity at once, independent of mass
};

class Rigidbody : public Component {
public:
    /// Angular speed limit of a new body, rad/s.
    static constexpr float kDefaultMaxAngularVelocity = 50.0f;

    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    /// A kinematic body is moved only by code (MovePosition or its transform) and pushes dynamic bodies.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    /// Angular speed limit in rad/s, enforced after every internal substep.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    /// World velocity of the body's origin, m/s.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// World angular velocity, rad/s.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);

    /// World pose of the body.
    Vec3 Position() const;
    Quat Rotation() const;
    /// Teleports the body (and its transform) at once; velocities are kept.
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    /// Kinematic body: moves smoothly to this pose during the next fixed step.
    /// Dynamic body: the same as SetPosition / SetRotation.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    /// World-axis force at the centre of mass.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Force along the body's own axes.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Force at a world point (adds the matching torque).
    void AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::Force);
    /// Torque about world axes.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Torque about the body's own axes (as the body is turned when called).
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;
    void Refresh();  ///< pushes changed properties to the world's body
    /// True, logged, when `finite` is false: the caller then changes nothing.
    bool Refuses(const char* what, bool finite);

    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float maxAngularVelocity_ = kDefaultMaxAngularVelocity;
    // Velocities set before the body is in a world.
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingAngularVelocity_{0.0f};
    // Continuous forces and torques gathered until the next fixed step (N, N·m).
    Vec3 force_{0.0f};
    Vec3 torque_{0.0f};
    int refused_ = 0;  ///< non-finite values refused so far
};

}  // namespace engine
