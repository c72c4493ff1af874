/*
 * Drives the train by reading the on-screen hints and its speed, and passes turn, brake and lever
 * inputs through hands_. Start finds the scene objects by name; Update then deals with the turn, a
 * station stop, a signal and the speed limit in that order, and a stop or signal returns before
 * the lever is set. stopping_ and standing_ carry a stop across updates. The script command
 * reaches the drivers through Switch, which sets their values and enables or disables them.
 */
#include "level/HintDriver.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/RunState.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

// Hints may be hidden when the level starts, so the search takes in inactive objects. The pointers
// are checked for null wherever they are used, so a scene can do without some of these objects.
void HintDriver::Start() {
    engine::SceneManager& scenes = GetEngine().Scenes();
    signalHint_ = scenes.FindIncludingInactive("SignalHint");
    brakeHint_ = scenes.FindIncludingInactive("BrakeHint");
    emergency_ = scenes.FindIncludingInactive("OverspeedNotice");
    guidance_ = scenes.FindIncludingInactive("RouteGuidance");
    if (engine::GameObject* text = scenes.FindIncludingInactive("RouteGuidanceText")) {
        guidanceText_ = text->GetComponent<engine::Text>();
    }
    stopBar_ = scenes.FindIncludingInactive("StopBar");
    if (engine::GameObject* g = scenes.FindIncludingInactive("StopBarPredict")) barPredict_ = g->GetComponent<engine::RectTransform>();
    if (engine::GameObject* g = scenes.FindIncludingInactive("StopBarMark")) barMark_ = g->GetComponent<engine::RectTransform>();
    limitSign_ = scenes.FindIncludingInactive("SpeedLimitSign");
    if (engine::GameObject* g = scenes.FindIncludingInactive("SpeedLimitText")) limitFigure_ = g->GetComponent<engine::Text>();
    if (engine::GameObject* g = scenes.FindIncludingInactive("SpeedLimitAhead")) limitAhead_ = g->GetComponent<engine::Text>();
}

bool HintDriver::Shown(const engine::GameObject* object) const { return object != nullptr && object->ActiveInHierarchy(); }

// Gives -1 for left, 0 for straight and 1 for right. 2 means the guidance names no way, and Update
// then leaves the turn alone.
int HintDriver::NamedWay() const {
    if (!Shown(guidance_) || guidanceText_ == nullptr) return 2;
    const std::string& line = guidanceText_->GetText();
    if (line.find("keep left") != std::string::npos) return -1;
    if (line.find("keep right") != std::string::npos) return 1;
    if (line.find("keep straight") != std::string::npos) return 0;
    return 2;
}

bool HintDriver::BarSaysBrake() const {
    if (!Shown(stopBar_) || barPredict_ == nullptr || barMark_ == nullptr) return false;
    // Aimed a hair short of the mark: a train braked to a stand still creeps a little.
    return barPredict_->AnchoredPosition().x >= barMark_->AnchoredPosition().x - kBarAimShort;
}

HintDriver::LimitAsk HintDriver::AskOfLimitSign(std::int32_t speed) const {
    if (!Shown(limitSign_) || limitFigure_ == nullptr) return {lever, false};
    const int limit = std::atoi(limitFigure_->GetText().c_str());
    const std::string ahead = limitAhead_ != nullptr ? limitAhead_->GetText() : std::string();
    // atoi gives 0 for text that does not start with a number, so an unreadable figure counts as
    // no limit and the set lever stays.
    if (limit <= 0) return {lever, false};
    const size_t in = ahead.find("in ");
    if (in != std::string::npos) {
        // "in 200 m" (a sharp curve's under its name): brake down to it from where the brake
        // takes the difference (about 2.5 m per m/s, as the stop bar shows), with room to spare.
        const int metres = std::atoi(ahead.c_str() + in + 3);
        const float over = static_cast<float>(speed - limit) / static_cast<float>(TrainManager::kSpeedFactor);
        // Being 10 m/s too fast asks for braking from 2.5 * 10 + 30 = 55 m, or from
        // kLimitBrakeFrom if that is less. At or below the limit the lever stays as set.
        const bool brakeNow = speed > limit && static_cast<float>(metres) <= std::min(kLimitBrakeFrom, 2.5f * over + 30.0f);
        return {brakeNow ? 0.0f : lever, brakeNow};
    }
    // In force: hold the read-out at the limit, pulling gently below it, braking above it.
    return {speed < limit - 5 ? std::min(lever, kLimitLever) : 0.0f, speed > limit};
}

bool HintDriver::SignSaysCurve() const {
    return Shown(limitSign_) && limitAhead_ != nullptr && limitAhead_->GetText().find("curve") != std::string::npos;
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

    // The stop is latched: once asked for, it goes on even if the hint or bar stops asking while
    // the train is still slowing down.
    if (precise ? BarSaysBrake() : Shown(brakeHint_)) stopping_ = true;
    if (stopping_) {
        hands_.HoldBrake(GetEngine(), true);
        // Standing short of the station: on again until the hint comes back.
        standing_ = train->speed == 0 ? standing_ + static_cast<float>(GetEngine().Clock().DeltaTime()) : 0.0f;
        if (standing_ < kStandSeconds) return;
        stopping_ = false;
        standing_ = 0.0f;
    }
    // Unlike a station stop this is not latched, so the driver moves on as soon as the signal hint
    // goes.
    if (Shown(signalHint_)) {
        hands_.HoldBrake(GetEngine(), true);
        return;
    }
    // Without precise, only a sign that names a curve is obeyed; other limits leave the lever as
    // set and the brake off.
    const LimitAsk ask = precise || SignSaysCurve() ? AskOfLimitSign(train->speed) : LimitAsk{lever, false};
    hands_.HoldBrake(GetEngine(), ask.brake);
    // The emergency brake holds the lever at idle: the driver waits for its notice to go.
    if (!Shown(emergency_)) hands_.SetLever(*controls, ask.brake ? 0.0f : ask.lever);
}

// Lets go of the brake, which would otherwise stay held by a driver that no longer updates.
void HintDriver::OnDisable() { hands_.HoldBrake(GetEngine(), false); }

// A negative value switches the drivers off and keeps their lever and precise settings. Any other
// value is stored before the driver is enabled, so its first update already uses it.
void HintDriver::Switch(engine::Engine& engine, float value, bool precise) {
    for (HintDriver* d : engine.Scenes().FindObjectsOfType<HintDriver>(true)) {
        if (value >= 0.0f) {
            d->lever = value;
            d->precise = precise;
        }
        d->SetEnabled(value >= 0.0f);
    }
}

void RegisterHintDriverCommand(engine::ScriptRunner& runner) {
    using engine::ScriptRunner;
    runner.RegisterCommand("drive-by-hints", 1, 2, [](const ScriptRunner::Command& c, ScriptRunner::Context& ctx) {
        const std::string& arg = c.args[0];
        const bool precise = c.args.size() > 1 && c.args[1] == "precise";
        if (c.args.size() > 1 && !precise) {
            return ctx.Fail("drive-by-hints: the second word can only be 'precise', not " + ScriptRunner::Quote(c.args[1]));
        }
        if (arg == "off") {
            HintDriver::Switch(ctx.engine, -1.0f);
            return ScriptRunner::Step::Done;
        }
        char* end = nullptr;
        const float value = std::strtof(arg.c_str(), &end);
        // Refuses text with no number, text with something after the number such as "0.5x", and
        // values out of range. The range test is written as a negation so that NaN, which fails
        // every comparison, is refused too.
        if (end == arg.c_str() || *end != '\0' || !(value >= 0.0f && value <= 1.0f)) {
            return ctx.Fail("drive-by-hints: say a lever from 0 to 1 or 'off', not " + ScriptRunner::Quote(arg));
        }
        HintDriver::Switch(ctx.engine, value, precise);
        return ScriptRunner::Step::Done;
    });
}

}  // namespace game
