/*
 * Ties a collider to its scene's physics world. OnEnable registers it, and changes are forwarded
 * only while world_ is set; before that the setters just store values. OnEnable returns early
 * while world_ is set, so a collider is not added twice.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BulletWorld.h"

namespace engine {

Collider::~Collider() {
    // The derived collider is already destroyed here, so the removal must not call DescribeShape.
    if (world_ != nullptr) world_->RemoveQuietly(*this);
}

void Collider::OnEnable() {
    if (world_ != nullptr) return;
    world_ = &PhysicsWorld::Of(GetGameObject().GetScene());
    world_->Add(*this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) world_->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    // Friction and restitution are reported as material changes, apart from ShapeChanged.
    if (world_ != nullptr) world_->MaterialChanged(*this);
}

void Collider::SetRestitution(float restitution) {
    restitution_ = restitution;
    if (world_ != nullptr) world_->MaterialChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (record_ == nullptr || record_->body == nullptr) return nullptr;
    return record_->body->rb;
}

void Collider::ShapeChanged() {
    if (world_ != nullptr) world_->ShapeChanged(*this);
}

}  // namespace engine
