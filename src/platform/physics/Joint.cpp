/*
 * Ties joints to their scene's physics world: OnEnable looks the world up and adds the joint, and
 * the setters store their value first and notify the world only if that pointer is set.
 */
#include "platform/physics/Joint.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Joint::~Joint() {
    if (world_ != nullptr) world_->Remove(*this);
}

void Joint::OnEnable() {
    if (world_ != nullptr) return;
    world_ = &PhysicsWorld::Of(GetGameObject().GetScene());
    world_->Add(*this);
}

void Joint::OnDisable() {
    if (world_ != nullptr) world_->Remove(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_.Reset(body);
    Changed();
}

void Joint::SetAnchor(const Vec3& anchor) {
    anchor_ = anchor;
    Changed();
}

void Joint::Changed() {
    if (world_ != nullptr) world_->Changed(*this);
}

void HingeJoint::SetAxis(const Vec3& axis) {
    axis_ = axis;
    Changed();
}

// Negative and NaN torques become 0. A new value goes through BrakeChanged instead of Changed,
// which would destroy the constraint.
void HingeJoint::SetBrakeTorque(float newtonMetres) {
    const float torque = newtonMetres > 0.0f ? newtonMetres : 0.0f;
    if (torque == brakeTorque_) return;
    brakeTorque_ = torque;
    if (PhysicsWorld* world = World()) world->BrakeChanged(*this);
}

}  // namespace engine
