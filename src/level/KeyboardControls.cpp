/*
 * Gives the keyboard the same effect as the on-screen controls. Start binds the one-shot keys to
 * callbacks, while Update polls the held keys (throttle, brake, horn) and turns their changes into
 * press and release calls. The driving keys do nothing while a pop-up is shown; the horn and the
 * back key are handled apart from that rule. Update also decides when the key help may be seen.
 */
#include "level/KeyboardControls.h"

#include "level/SoundManager.h"
#include "level/TrainController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Toggle.h"

namespace game {

using engine::Key;

// Hides the help before looking for the input system, so it stays hidden where there is none.
void KeyboardControls::Start() {
    engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    for (engine::GameObject* g : keyHelp) {
        if (g != nullptr) g->SetActive(false);
    }
    for (engine::GameObject* g : pauseKeyHelp) {
        if (g != nullptr) g->SetActive(false);
    }
    if (input == nullptr) return;
    // Wraps a controller operation for a key. The controller and the pop-up state are looked up at
    // each press, so the controller may be set after the keys are bound.
    auto onController = [this](void (TrainController::*op)()) {
        return [this, op] {
            TrainController* c = controller.Get();
            if (c != nullptr && !c->IsPopUpShown()) (c->*op)();
        };
    };
    input->BindKey(Key::C, onController(&TrainController::CameraCheck), this);
    input->BindKey(Key::L, onController(&TrainController::LightCheck), this);
    input->BindKey(Key::R, [this] { FlipGear(); }, this);
    input->BindKey(Key::Back, [this] { PauseOrResume(); }, this);
    for (Key k : {Key::Digit1, Key::Q}) input->BindKey(k, onController(&TrainController::TurnLeft), this);
    input->BindKey(Key::Digit2, onController(&TrainController::TurnNone), this);
    for (Key k : {Key::Digit3, Key::E}) input->BindKey(k, onController(&TrainController::TurnRight), this);
}

void KeyboardControls::Update() {
    engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    TrainController* c = controller.Get();
    if (input == nullptr || c == nullptr) return;
    // Latches on the first keyboard use, so the pause card's help is switched on once and stays
    // on.
    if (!keyboardSeen_ && input->KeyboardSeen()) {
        keyboardSeen_ = true;
        for (engine::GameObject* g : pauseKeyHelp) {
            if (g != nullptr) g->SetActive(true);
        }
    }
    // One visible object in keyHelpGivesWay is enough to hide the help; it comes back when the
    // last of them goes.
    bool givesWay = false;
    for (const engine::GameObject* g : keyHelpGivesWay) givesWay = givesWay || (g != nullptr && g->ActiveInHierarchy());
    for (engine::GameObject* g : keyHelp) {
        if (g != nullptr && g->ActiveSelf() != (keyboardSeen_ && !givesWay)) g->SetActive(keyboardSeen_ && !givesWay);
    }
    const bool blocked = c->IsPopUpShown();
    const float up = input->GetKey(Key::W) || input->GetKey(Key::Up) ? 1.0f : 0.0f;
    const float down = input->GetKey(Key::S) || input->GetKey(Key::Down) ? 1.0f : 0.0f;
    const engine::Scrollbar* lever = c->LiveLever();
    // Opposite keys held together cancel out. The step scales with frame time: at 60 frames a
    // second it is 0.6 / 60 = 0.01, so full travel takes about 1.7 seconds at any frame rate.
    if (!blocked && lever != nullptr && up != down) {
        const float step = (up - down) * kLeverRate * static_cast<float>(GetEngine().Clock().DeltaTime());
        c->MoveLiveLever(lever->Value() + step);
    }
    // A pop-up counts as letting go of Space, so a brake held when one opens is released. If Space
    // is still down when the pop-up closes, the brake is pressed again.
    const bool brake = !blocked && input->GetKey(Key::Space);
    if (brake != braking_) {
        braking_ = brake;
        if (brake) {
            c->BrakePressed();
        } else {
            c->BrakeReleased();
        }
    }
    const bool horn = input->GetKey(Key::H);
    // The state is stored only when there is a sound manager, so a horn key held before one exists
    // still starts the horn once it does.
    if (horn != horn_ && sound) {
        horn_ = horn;
        if (horn) {
            sound->StartHorn();
        } else {
            sound->StopHorn();
        }
    }
}

void KeyboardControls::FlipGear() {
    TrainController* c = controller.Get();
    if (c == nullptr || c->IsPopUpShown()) return;
    engine::Toggle* gear = c->LiveGear();
    if (gear != nullptr) gear->SetIsOn(!gear->IsOn());
}

// The cards are tried before the general pop-up test, because that test alone could not tell which
// button to press. With some other pop-up shown the key does nothing.
void KeyboardControls::PauseOrResume() {
    TrainController* c = controller.Get();
    if (c == nullptr) return;
    const auto shown = [](const engine::GameObject* card) { return card != nullptr && card->ActiveInHierarchy(); };
    if (shown(c->PausePopUp)) {
        c->OnClick("pResume");
    } else if (shown(c->LC_PopUp)) {
        c->OnClick("LC_Home");
    } else if (shown(c->LF_PopUp)) {
        c->OnClick("LF_Home");
    } else if (!c->IsPopUpShown()) {
        c->OnClick("PauseBtn");
    }
}

}  // namespace game
