#pragma once
// Base of every collider. A collider belongs to the nearest enabled Rigidbody on
// its own object or above it; without one it is static geometry. A trigger
// collider does not collide: it reports the colliders that overlap it
// (OnTriggerEnter / Stay / Exit on both objects), provided at least one of the two
// belongs to a body. Disabling the component or deactivating its object takes it
// out of the world at once and ends its overlaps and contacts with exit events.

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/ShapePart.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderRecord;
struct WorldImpl;
}

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    /// Friction coefficient of this collider; the friction of a contact is the
    /// product of both colliders' values.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    /// Bounciness, 0 (none) to 1.
    float Restitution() const { return restitution_; }
    void SetRestitution(float restitution);

    /// The body this collider currently belongs to, or null for static geometry
    /// (also null while the collider is not in a world).
    Rigidbody* AttachedRigidbody() const;

    /// Appends this collider's primitives in its object's frame (unscaled).
    virtual void DescribeShape(std::vector<ShapePart>& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Call from setters of shape fields: the world rebuilds the shape before the next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float restitution_ = 0.0f;
};

}  // namespace engine
