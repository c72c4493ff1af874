#pragma once
// Drives a reference train by the game's rules for the lever and the brakes, for
// tests and tuning:
// - each frame the locomotive body's drag is 1 − lever; holding the brake throws
//   the lever back to 0;
// - after all updates, each driven wheel gets a torque of lever × 20000 N·m about
//   its own x axis (lever × −40000 in reverse);
// - each wheel's drag moves towards 3 by frame time × 0.15 while the brake is held
//   (towards 10 at twice the rate first when panic braking), and is 0 otherwise.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ReferenceDriver : public engine::Component {
public:
    static constexpr float kForwardTorque = 20000.0f;
    static constexpr float kReverseTorque = -40000.0f;
    static constexpr float kBrakeDrag = 3.0f;
    static constexpr float kPanicDrag = 10.0f;
    static constexpr float kDragSpeed = 0.15f;

    /// The train to drive: its locomotive's body, its driven wheels and every wheel.
    void SetTrain(engine::Rigidbody* locomotive, const std::vector<engine::Rigidbody*>& driveWheels,
                  const std::vector<engine::Rigidbody*>& wheels);

    float lever = 0.0f;  ///< 0 … 1
    bool braking = false;
    bool panic = false;
    bool reverse = false;

    /// 5 × the first wheel's speed in whole m/s.
    int SpeedReadout() const;
    /// Speed of the first wheel, m/s.
    float WheelSpeed() const;

    void Update() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Rigidbody> body_;
    std::vector<engine::Ref<engine::Rigidbody>> driveWheels_;
    std::vector<engine::Ref<engine::Rigidbody>> wheels_;
};

}  // namespace game
