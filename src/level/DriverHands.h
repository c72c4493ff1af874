#pragma once
// A driver's hands on the level's screen, for the drivers that play the game as
// a player would (the autopilot, the hint-following driver): they move the
// visible throttle lever's handle value, hold the brake button with one finger
// and tap buttons with another, through the input system like real touches.

#include "platform/core/Math.h"

namespace engine {
class Engine;
}

namespace game {

class TrainController;

class DriverHands {
public:
    /// `brakeFinger` holds the brake, `tapFinger` taps (distinct from the
    /// player's fingers and from another driver's).
    DriverHands(int brakeFinger, int tapFinger) : brakeFinger_(brakeFinger), tapFinger_(tapFinger) {}

    /// Moves the lever on screen to `value` unless it stands there already (within 0.01).
    void SetLever(TrainController& controls, float value) const;
    /// Presses or lets go of "BrakeBtn" (nothing when it is so already, or when the button cannot be pressed).
    void HoldBrake(engine::Engine& engine, bool hold);
    bool IsBraking() const { return braking_; }
    /// Taps the button `name` (down and up at its centre) unless a tap was made in
    /// the last few frames; returns whether it tapped.
    bool Tap(engine::Engine& engine, const char* name);
    /// Taps the turn button for `wanted` (−1, 0, +1) unless that is the choice already.
    void ChooseTurn(engine::Engine& engine, const TrainController& controls, int wanted);
    /// Counts down the pause between taps; call once a frame.
    void NextFrame() {
        if (tapCooldown_ > 0) --tapCooldown_;
    }
    bool CanTap() const { return tapCooldown_ == 0; }

private:
    int brakeFinger_;
    int tapFinger_;
    bool braking_ = false;
    engine::Vec2 brakePoint_{0.0f};
    int tapCooldown_ = 0;
};

}  // namespace game
