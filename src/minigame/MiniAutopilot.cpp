#include "minigame/MiniAutopilot.h"

#include "minigame/AddForce.h"
#include "minigame/InGameManager.h"
#include "minigame/MiniTutorial.h"
#include "minigame/SignalHelpManager.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "minigame/SwitchCollision.h"
#include "minigame/SwithchManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

bool MiniAutopilot::requested = false;

namespace {

const engine::ProcessReset kResetRequest([] { MiniAutopilot::requested = false; });

/// Where a finger taps a switch (its knob) and a signal (its post), in the object's own space.
const Vec3 kSwitchTap{0.0f, 0.3f, 0.0f};
const Vec3 kSignalTap{0.0f, 1.4f, 0.0f};

}  // namespace

void MiniAutopilot::SetLevel(const MiniLevelData& level, std::vector<SwithchManager*> switches,
                             std::vector<SignalManagerPaperTrain*> signals) {
    judge_.SetLevel(level, std::move(switches), std::move(signals));
    switchCooldown_.assign(judge_.SwitchCount(), 0);
    signalCooldown_.assign(judge_.SignalCount(), 0);
}

void MiniAutopilot::Switch(engine::Engine& engine, bool on) {
    requested = on;
    engine::Scene* scene = engine.Scenes().ActiveScene();
    if (scene == nullptr) return;
    std::vector<MiniAutopilot*> found;
    scene->CollectObjectsOfType(found, true);
    for (MiniAutopilot* a : found) a->SetEnabled(on);
}

void MiniAutopilot::Tap(GameObject& object, const Vec3& at) {
    engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    const engine::Camera* camera = engine::Camera::Current(GetEngine());
    if (input == nullptr || camera == nullptr) return;
    const engine::Screen* screen = GetEngine().GetServices().Get<engine::Screen>();
    const engine::Vec2 size = screen != nullptr ? engine::Vec2(static_cast<float>(screen->width), static_cast<float>(screen->height))
                                                : engine::Vec2(1280.0f, 720.0f);
    const Vec3 p = camera->WorldToScreenPoint(object.GetTransform().TransformPoint(at), size);
    if (p.z <= 0.0f) return;
    input->InjectTouch(kFinger, engine::TouchAction::Down, engine::Vec2(p.x, p.y));
    input->InjectTouch(kFinger, engine::TouchAction::Up, engine::Vec2(p.x, p.y));
}

bool MiniAutopilot::TapWithCooldown(GameObject& object, const Vec3& at, int& cooldown) {
    if (cooldown > 0) {
        --cooldown;
        return false;
    }
    Tap(object, at);
    cooldown = kTapCooldown;
    return true;
}

void MiniAutopilot::Update() {
    const InGameManager* screen = hud.Get();
    if (screen == nullptr || InGameManager::isGamePaused || screen->isLevelComplete || AddForce::Traincrash) return;
    for (size_t i = 0; i < judge_.SwitchCount(); ++i) {
        SwithchManager* sw = judge_.SwitchAt(i);
        if (switchCooldown_[i] > 0) {
            --switchCooldown_[i];
            continue;
        }
        if (sw == nullptr || SwitchCollision::inStay || sw->Route() == judge_.WantedRoute(i)) continue;
        TapWithCooldown(sw->GetGameObject(), kSwitchTap, switchCooldown_[i]);
    }
    // The tutorial waits for a tap: make it.
    if (const MiniTutorial* teacher = tutorial.Get(); teacher != nullptr && teacher->Waiting()) {
        if (GameObject* asked = teacher->Hinted()) {
            TapWithCooldown(*asked, teacher->Asked() == MiniTutorial::Ask::Switch ? kSwitchTap : kSignalTap, hintCooldown_);
        }
        return;
    }
    // The first-signal hint asks for the signal to be turned red: do as it says.
    if (const SignalHelpManager* help = hint.Get(); help != nullptr && help->Waiting() && judge_.SignalCount() > 0) {
        if (SignalManagerPaperTrain* first = judge_.SignalAt(0)) {
            TapWithCooldown(first->GetGameObject(), kSignalTap, signalCooldown_[0]);
        }
        return;
    }
    const std::vector<BoardJudge::Car> cars = BoardJudge::Cars(GetGameObject().GetScene());
    for (size_t i = 0; i < judge_.SignalCount(); ++i) {
        if (signalCooldown_[i] > 0) {
            --signalCooldown_[i];
            continue;
        }
        SignalManagerPaperTrain* signal = judge_.SignalAt(i);
        if (signal == nullptr) continue;
        if (judge_.WantsRed(i, cars) != signal->SignalOff) TapWithCooldown(signal->GetGameObject(), kSignalTap, signalCooldown_[i]);
    }
}

}  // namespace game
