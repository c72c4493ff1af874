#include "level/HintDriver.h"

#include <cstdlib>
#include <string>

#include "core/RunState.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/Text.h"

namespace game {

void HintDriver::Start() {
    engine::SceneManager& scenes = GetEngine().Scenes();
    signalHint_ = scenes.FindIncludingInactive("SignalHint");
    brakeHint_ = scenes.FindIncludingInactive("BrakeHint");
    emergency_ = scenes.FindIncludingInactive("OverspeedNotice");
    guidance_ = scenes.FindIncludingInactive("RouteGuidance");
    if (engine::GameObject* text = scenes.FindIncludingInactive("RouteGuidanceText")) {
        guidanceText_ = text->GetComponent<engine::Text>();
    }
}

bool HintDriver::Shown(const engine::GameObject* object) const { return object != nullptr && object->ActiveInHierarchy(); }

int HintDriver::NamedWay() const {
    if (!Shown(guidance_) || guidanceText_ == nullptr) return 2;
    const std::string& line = guidanceText_->GetText();
    if (line.find("keep left") != std::string::npos) return -1;
    if (line.find("keep right") != std::string::npos) return 1;
    if (line.find("keep straight") != std::string::npos) return 0;
    return 2;
}

void HintDriver::Update() {
    TrainController* controls = controller.Get();
    const TrainManager* train = TrainManager::instance.Get();
    if (controls == nullptr || train == nullptr || controls->IsPopUpShown()) return;
    hands_.NextFrame();
    if (RunState::IsGameOver()) {
        hands_.HoldBrake(GetEngine(), false);
        return;
    }
    const int way = NamedWay();
    if (way != 2) hands_.ChooseTurn(GetEngine(), *controls, way);

    if (Shown(brakeHint_)) stopping_ = true;
    if (stopping_) {
        hands_.HoldBrake(GetEngine(), true);
        // Standing short of the station: on again until the hint comes back.
        standing_ = train->speed == 0 ? standing_ + static_cast<float>(GetEngine().Clock().DeltaTime()) : 0.0f;
        if (standing_ < kStandSeconds) return;
        stopping_ = false;
        standing_ = 0.0f;
    }
    if (Shown(signalHint_)) {
        hands_.HoldBrake(GetEngine(), true);
        return;
    }
    hands_.HoldBrake(GetEngine(), false);
    // The emergency brake holds the lever at idle: the driver waits for its notice to go.
    if (!Shown(emergency_)) hands_.SetLever(*controls, lever);
}

void HintDriver::OnDisable() { hands_.HoldBrake(GetEngine(), false); }

void HintDriver::Switch(engine::Engine& engine, float value) {
    for (HintDriver* d : engine.Scenes().FindObjectsOfType<HintDriver>(true)) {
        if (value >= 0.0f) d->lever = value;
        d->SetEnabled(value >= 0.0f);
    }
}

void RegisterHintDriverCommand(engine::ScriptRunner& runner) {
    using engine::ScriptRunner;
    runner.RegisterCommand("drive-by-hints", 1, 1, [](const ScriptRunner::Command& c, ScriptRunner::Context& ctx) {
        const std::string& arg = c.args[0];
        if (arg == "off") {
            HintDriver::Switch(ctx.engine, -1.0f);
            return ScriptRunner::Step::Done;
        }
        char* end = nullptr;
        const float value = std::strtof(arg.c_str(), &end);
        if (end == arg.c_str() || *end != '\0' || !(value >= 0.0f && value <= 1.0f)) {
            return ctx.Fail("drive-by-hints: say a lever from 0 to 1 or 'off', not " + ScriptRunner::Quote(arg));
        }
        HintDriver::Switch(ctx.engine, value);
        return ScriptRunner::Step::Done;
    });
}

}  // namespace game
