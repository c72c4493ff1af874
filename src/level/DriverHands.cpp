/*
 * Works the level's controls for a driver: the lever is moved through TrainController, while the
 * buttons get injected touches at their centres. The brake is one long touch remembered in
 * braking_; taps use the other finger and share a cooldown, which runs down only through
 * NextFrame, so without that call just the first tap would land.
 */
#include "level/DriverHands.h"

#include <cmath>

#include "level/TrainController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"

namespace game {

namespace {

/// Frames between two taps, so that each lands as a tap of its own.
constexpr int kTapPause = 10;

}  // namespace

void DriverHands::SetLever(TrainController& controls, float value) const {
    const engine::Scrollbar* lever = controls.LiveLever();
    if (lever != nullptr && std::fabs(lever->Value() - value) > 0.01f) controls.MoveLiveLever(value);
}

void DriverHands::HoldBrake(engine::Engine& engine, bool hold) {
    engine::InputSystem* input = engine::InputSystem::Of(engine);
    if (input == nullptr || hold == braking_) return;
    if (hold) {
        engine::GameObject* object = engine.Scenes().Find("BrakeBtn");
        auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        // braking_ stays false here, so a caller that keeps asking presses as soon as the button
        // allows it.
        if (button == nullptr || !button->IsInteractableInHierarchy()) return;
        brakePoint_ = button->ScreenCentre();
        input->InjectTouch(brakeFinger_, engine::TouchAction::Down, brakePoint_);
    } else {
        // Lifts at the stored point without looking the button up, so the finger is released even
        // if the button has since been hidden or disabled.
        input->InjectTouch(brakeFinger_, engine::TouchAction::Up, brakePoint_);
    }
    braking_ = hold;
}

bool DriverHands::Tap(engine::Engine& engine, const char* name) {
    engine::InputSystem* input = engine::InputSystem::Of(engine);
    engine::GameObject* object = engine.Scenes().Find(name);
    auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    // A refused tap leaves the cooldown as it was, so the caller can simply try again next frame.
    if (tapCooldown_ > 0 || input == nullptr || button == nullptr || !button->IsInteractableInHierarchy()) return false;
    // A tap: down now, up in the next frame, as a finger would.
    const engine::Vec2 at = button->ScreenCentre();
    input->InjectTouch(tapFinger_, engine::TouchAction::Down, at);
    input->InjectTouch(tapFinger_, engine::TouchAction::Up, at);
    tapCooldown_ = kTapPause;
    return true;
}

void DriverHands::ChooseTurn(engine::Engine& engine, const TrainController& controls, int wanted) {
    // This may be called every frame: the tapping ends once turnVal matches.
    if (controls.turnVal == wanted) return;
    Tap(engine, wanted < 0 ? "TurnLeftBtn" : (wanted > 0 ? "TurnRightBtn" : "TurnNoneBtn"));
}

}  // namespace game
