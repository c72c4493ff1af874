#include "level/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/GameEnums.h"
#include "core/RunState.h"
#include "level/SignalManager.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Toggle.h"
#include "level/LocomotiveTuning.h"

namespace game {

bool Autopilot::requested = false;

namespace {
const engine::ProcessReset kResetRequest([] { Autopilot::requested = false; });
}  // namespace

namespace {

/// Lever that holds `speed` m/s on level track: the body's drag (1 − lever)
/// against the wheels' pull gives a terminal speed of about gain · L / (1 − L),
/// the gain 8.33 m/s for the first locomotive.
float LeverForSpeed(float speed, float gain) { return speed <= 0.0f ? 0.0f : speed / (gain + speed); }

/// The lever gain of locomotive `index`: the terminal speed grows with the pull
/// over the mass of the body that carries the drag.
float LeverGain(int index) {
    const LocomotiveTuning mine = TuningOf(index);
    const LocomotiveTuning first = TuningOf(0);
    return 8.33f * ((mine.Pull() / mine.bodyMass) / (first.Pull() / first.bodyMass));
}

}  // namespace

void Autopilot::SetRoute(const LevelData& level, const TrackPath& path, float locomotiveHalfLength,
                         float trainLength) {
    path_ = path;
    halfLength_ = locomotiveHalfLength;
    trainLength_ = trainLength;
    turns_.clear();
    stop_ = level.endStation.StopMark();
    wantsLight_ = level.look.Lamps();
    limits_.clear();
    AddCurveLimits(level.segments, 0.0f);
    for (const SpeedLimitData& l : level.speedLimits) limits_.push_back({l.from, l.to + trainLength, l.speed / static_cast<float>(TrainManager::kSpeedFactor)});
}

void Autopilot::AddCurveLimits(const std::vector<TrackSegment>& segments, float startAt) {
    float at = startAt;
    for (const TrackSegment& s : segments) {
        const float length = s.Length();
        // The whole train must be slow through a curve: the limit holds until the last car is out.
        if (s.curve) limits_.push_back({at, at + length + trainLength_, std::sqrt(kCurveAcceleration * s.radius)});
        at += length;
    }
}

void Autopilot::SetTraffic(const DrivingRoute& route, float stopMark) {
    path_ = route.path;
    for (const DrivingRoute::Junction& j : route.junctions) {
        turns_.push_back({j.volumeFrom - kTurnLookAhead, j.volumeTo, j.turn});
    }
    signals_ = route.signals;
    if (const auto& branch = route.endBranch) {
        // The main line's limits past the branch no longer lie on the way.
        limits_.erase(std::remove_if(limits_.begin(), limits_.end(),
                                     [&](const Limit& l) { return l.from > branch->leavesAt; }),
                      limits_.end());
        AddCurveLimits(branch->segments, branch->leavesAt);
    }
    stop_ = stopMark;
}

std::optional<float> Autopilot::RedSignalStop(float distance) const {
    std::optional<float> stop;
    for (const DrivingRoute::Signal& s : signals_) {
        const float before = s.at - kSignalStopShort;
        // A red signal holds the train until it turns green; one already passed is behind it.
        if (s.signal != nullptr && s.signal->IsRed() && distance <= before + 2.0f) stop = std::min(stop.value_or(before), before);
    }
    return stop;
}

void Autopilot::Start() {
    brakes_ = LocomotiveBraking(GameEnums::i_CurrentTrainSelected);
    leverGain_ = LeverGain(GameEnums::i_CurrentTrainSelected);
}

float Autopilot::TargetSpeed(float distance) const {
    auto reachable = [](float speed, float metres) {
        return std::sqrt(speed * speed + 2.0f * kPlanDeceleration * std::max(0.0f, metres));
    };
    float target = kCruiseSpeed;
    for (const Limit& l : limits_) {
        if (distance >= l.to) continue;
        target = std::min(target, distance >= l.from ? l.speed : reachable(l.speed, l.from - distance));
    }
    // Creep the last metres so that the train does not stall short of its mark.
    const float toStop = stop_ - distance;
    target = std::min(target, toStop <= 0.0f ? 0.0f : std::max(2.5f, reachable(0.0f, toStop - 2.0f)));
    // A red signal: on at speed, then the brake, with room to spare.
    if (const auto red = RedSignalStop(distance)) {
        const float toRed = *red - distance;
        target = std::min(target, std::max(0.0f, toRed - 3.0f) / (1.3f * brakes_.brakeSeconds));
    }
    return target;
}

void Autopilot::Update() {
    TrainManager* train = TrainManager::instance.Get();
    TrainController* controls = controller.Get();
    if (train == nullptr || controls == nullptr || !train->IsActiveAndEnabled()) return;
    // A pop-up covers the controls: wait until the driver's seat is back.
    if (controls->IsPopUpShown()) return;
    if (RunState::IsGameOver()) {
        SetLever(0.0f);
        HoldBrake(false);
        return;
    }
    if (train->isReverse) SelectForwardGear(*controls);
    const engine::Rigidbody* body = train->GetGameObject().GetComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    const float front = path_.Project(body->Position()) + halfLength_;
    const float speed = glm::length(body->Velocity());
    if (tapCooldown_ > 0) --tapCooldown_;
    // After dark the headlight goes on, as a driver would switch it.
    if (wantsLight_ && train->Light != nullptr && !train->Light->ActiveSelf() && tapCooldown_ == 0) Tap("LightBtn");
    for (const TurnPlan& t : turns_) {
        if (front >= t.from && front <= t.to) ChooseTurn(t.turn);
    }
    const float target = TargetSpeed(front);
    const auto red = RedSignalStop(front);
    // The brake held for the last metres: the train stands until it may go.
    if (front >= stop_ - 1.0f || (red && front >= *red - 6.0f)) {
        SetLever(0.0f);
        HoldBrake(true);
        return;
    }
    // Pull towards the target, let the lever's own drag slow the train, and brake when well too fast.
    const float lever = std::clamp(LeverForSpeed(target, leverGain_) + 0.08f * (target - speed), 0.0f, 1.0f);
    SetLever(speed > target + 1.0f ? 0.0f : lever);
    // A red signal is braked for in earnest; elsewhere the lever's drag does most of it.
    HoldBrake(speed > target + (red ? 0.5f : 4.0f));
}

void Autopilot::OnDisable() { HoldBrake(false); }

void Autopilot::SelectForwardGear(TrainController& c) {
    // The visible toggle first; the train stays in reverse while either is on.
    engine::Toggle* first = c.LiveGear();
    engine::Toggle* second = first == c.Rev_DriveBtn ? c.Rev_DriveDashboardBtn : c.Rev_DriveBtn;
    for (engine::Toggle* gear : {first, second}) {
        if (gear != nullptr && gear->IsOn()) gear->SetIsOn(false);
    }
}

void Autopilot::SetLever(float value) {
    TrainController* c = controller.Get();
    if (c == nullptr) return;
    const engine::Scrollbar* lever = c->LiveLever();
    if (lever != nullptr && std::fabs(lever->Value() - value) > 0.01f) c->MoveLiveLever(value);
}

void Autopilot::HoldBrake(bool hold) {
    engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (input == nullptr || hold == braking_) return;
    if (hold) {
        engine::GameObject* object = GetEngine().Scenes().Find("BrakeBtn");
        auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        if (button == nullptr || !button->IsInteractableInHierarchy()) return;
        brakePoint_ = button->ScreenCentre();
        input->InjectTouch(kFinger, engine::TouchAction::Down, brakePoint_);
    } else {
        input->InjectTouch(kFinger, engine::TouchAction::Up, brakePoint_);
    }
    braking_ = hold;
}

void Autopilot::ChooseTurn(int wanted) {
    TrainController* c = controller.Get();
    engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (c == nullptr || input == nullptr || c->turnVal == wanted || tapCooldown_ > 0) return;
    Tap(wanted < 0 ? "TurnLeftBtn" : (wanted > 0 ? "TurnRightBtn" : "TurnNoneBtn"));
}

void Autopilot::Tap(const char* name) {
    engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    engine::GameObject* object = GetEngine().Scenes().Find(name);
    auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    if (input == nullptr || button == nullptr || !button->IsInteractableInHierarchy()) return;
    // A tap: down now, up in the next frame, as a finger would.
    const engine::Vec2 at = button->ScreenCentre();
    input->InjectTouch(kTurnFinger, engine::TouchAction::Down, at);
    input->InjectTouch(kTurnFinger, engine::TouchAction::Up, at);
    tapCooldown_ = 10;
}

void Autopilot::Switch(engine::Engine& engine, bool on) {
    requested = on;
    for (Autopilot* a : engine.Scenes().FindObjectsOfType<Autopilot>(true)) a->SetEnabled(on);
}

void RegisterAutopilotCommand(engine::ScriptRunner& runner, std::function<void(engine::Engine&, bool)> alsoSwitch) {
    using engine::ScriptRunner;
    runner.RegisterCommand("autopilot", 1, 1, [alsoSwitch](const ScriptRunner::Command& c, ScriptRunner::Context& ctx) {
        const std::string& arg = c.args[0];
        if (arg != "on" && arg != "off") return ctx.Fail("autopilot: say 'on' or 'off', not '" + arg + "'");
        Autopilot::Switch(ctx.engine, arg == "on");
        if (alsoSwitch) alsoSwitch(ctx.engine, arg == "on");
        return ScriptRunner::Step::Done;
    });
}

}  // namespace game
