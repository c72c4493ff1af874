/*
 * Sets a wheel's drag and axle brake each frame from the brake flags in TrainController. Panic
 * drag is applied first, then the emergency brake ends the update early, and otherwise the
 * ordinary brake raises the drag or its release clears it. Wheels skip all this while the running
 * train is a display train.
 */
#include "level/WheelManager.h"

#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace game {

engine::Rigidbody* WheelManager::Body() {
    if (engine::Rigidbody* body = body_.Get()) return body;
    body_ = GetGameObject().GetComponent<engine::Rigidbody>();
    return body_.Get();
}

engine::HingeJoint* WheelManager::Axle() {
    if (engine::HingeJoint* axle = axle_.Get()) return axle;
    axle_ = GetGameObject().GetComponent<engine::HingeJoint>();
    return axle_.Get();
}

void WheelManager::Awake() {
    if (engine::Rigidbody* body = Body()) {
        body->SetMaxAngularVelocity(kMaxAngularVelocity);
    } else {
        engine::LogWarning("WheelManager on '" + Name() + "' has no Rigidbody");
    }
}

void WheelManager::Update() {
    if (const TrainManager* train = TrainManager::instance.Get(); train != nullptr && train->isDummyAI) return;
    const TrainController* controls = TrainController::instance.Get();
    engine::Rigidbody* body = Body();
    if (controls == nullptr || body == nullptr) return;

    const auto dt = static_cast<float>(GetEngine().Clock().DeltaTime());
    const bool braked = controls->isBraking || controls->isEmergencyBraking;
    // Called every frame with either result, so the axle is freed as soon as the brakes are off or
    // the wheel moves at 0.5 m/s or more.
    Hold(braked && glm::length(body->Velocity()) < kHoldSpeed);
    // Eases by a fraction of the remaining gap: at dt 0.02 and dragspeed 0.15 the fraction is
    // 0.006, so drag 0 becomes 0.06.
    if (controls->isPanicBrakes) body->SetDrag(engine::Lerp(body->Drag(), kPanicDrag, dt * dragspeed * 2.0f));
    // The emergency brake holds the panic drag, brake held or not, until the train stands.
    if (controls->isEmergencyBraking) return;
    if (controls->isBraking) {
        body->SetDrag(engine::Lerp(body->Drag(), kBrakeDrag, dt * dragspeed));
    } else {
        body->SetDrag(0.0f);
    }
}

void WheelManager::Hold(bool held) {
    if (engine::HingeJoint* axle = Axle()) {
        axle->SetBrakeTorque(held ? kHoldTorque : 0.0f);
    }
}

}  // namespace game

