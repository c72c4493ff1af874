/*
 * Start records the pose and FixedUpdate writes it back to the Rigidbody with both velocities
 * zeroed, so a push cannot build up from one physics step to the next.
 */
#include "minigame/HeldInPlace.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void HeldInPlace::Start() {
    position_ = GetTransform().Position();
    rotation_ = GetTransform().Rotation();
}

void HeldInPlace::FixedUpdate() {
    auto* body = GetGameObject().GetComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    body->SetPosition(position_);
    body->SetRotation(rotation_);
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetAngularVelocity(engine::Vec3(0.0f));
}

}  // namespace game
