/*
 * Turns the lever and brake flags into physics each frame: Update sets drag on the locomotive and
 * its wheels, and LateUpdate then turns the driven wheels. Because Update clears the lever while
 * braking, the torque that follows in that frame is zero.
 */
#include "level/ReferenceDriver.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void ReferenceDriver::SetTrain(engine::Rigidbody* locomotive, const std::vector<engine::Rigidbody*>& driveWheels,
                               const std::vector<engine::Rigidbody*>& wheels) {
    body_ = locomotive;
    driveWheels_.assign(driveWheels.begin(), driveWheels.end());
    wheels_.assign(wheels.begin(), wheels.end());
}

float ReferenceDriver::WheelSpeed() const {
    if (driveWheels_.empty() || !driveWheels_.front()) return 0.0f;
    return glm::length(driveWheels_.front()->Velocity());
}

// The speed is truncated before multiplying, so 7.9 m/s reads 35, not 39.
int ReferenceDriver::SpeedReadout() const { return 5 * static_cast<int>(WheelSpeed()); }

void ReferenceDriver::Update() {
    if (body_) body_->SetDrag(1.0f - lever);
    if (braking) lever = 0.0f;
    const float dt = static_cast<float>(GetEngine().Clock().DeltaTime());
    for (const auto& w : wheels_) {
        if (!w) continue;
        float drag = w->Drag();
        if (panic) drag = engine::Lerp(drag, kPanicDrag, dt * kDragSpeed * 2.0f);
        // This runs after the panic step and builds on its result; without `braking` the drag
        // drops to 0 whatever `panic` says.
        drag = braking ? engine::Lerp(drag, kBrakeDrag, dt * kDragSpeed) : 0.0f;
        w->SetDrag(drag);
    }
}

void ReferenceDriver::LateUpdate() {
    const float torque = lever * (reverse ? kReverseTorque : kForwardTorque);
    for (const auto& w : driveWheels_) {
        if (w) w->AddRelativeTorque(engine::Vec3(torque, 0.0f, 0.0f));
    }
}

}  // namespace game
