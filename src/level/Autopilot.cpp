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

void Autopilot::SetRoute(const LevelData& level, const TrackPath& path, float locomotiveHalfLength,
                         float trainLength, float trainMass) {
    path_ = path;
    halfLength_ = locomotiveHalfLength;
    trainLength_ = trainLength;
    trainMass_ = trainMass;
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
    tuning_ = TuningOf(GameEnums::i_CurrentTrainSelected);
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
        hands_.SetLever(*controls, 0.0f);
        hands_.HoldBrake(GetEngine(), false);
        return;
    }
    if (train->isReverse) SelectForwardGear(*controls);
    const engine::Rigidbody* body = train->Body();
    if (body == nullptr) return;
    const float front = path_.Project(body->Position()) + halfLength_;
    const float speed = glm::length(body->Velocity());
    hands_.NextFrame();
    // After dark the headlight goes on, as a driver would switch it.
    if (wantsLight_ && train->Light != nullptr && !train->Light->ActiveSelf() && hands_.CanTap()) hands_.Tap(GetEngine(), "LightBtn");
    for (const TurnPlan& t : turns_) {
        if (front >= t.from && front <= t.to) hands_.ChooseTurn(GetEngine(), *controls, t.turn);
    }
    const float target = TargetSpeed(front);
    const auto red = RedSignalStop(front);
    // The brake held for the last metres: the train stands until it may go.
    if (front >= stop_ - 1.0f || (red && front >= *red - 6.0f)) {
        hands_.SetLever(*controls, 0.0f);
        hands_.HoldBrake(GetEngine(), true);
        return;
    }
    // Pull towards the target (against the grade under the train), let the lever's
    // own drag slow the train, and brake when well too fast.
    float gradePull = 0.0f;
    if (trainMass_ > 0.0f && trainLength_ > 0.0f) {
        const float grade = (path_.HeightAt(front) - path_.HeightAt(front - trainLength_)) / trainLength_;
        gradePull = LocomotiveTuning::GradePull(trainMass_, grade);
    }
    const float lever = std::clamp(tuning_.LeverFor(target, gradePull) + 0.08f * (target - speed), 0.0f, 1.0f);
    hands_.SetLever(*controls, speed > target + 1.0f ? 0.0f : lever);
    // A red signal is braked for in earnest; elsewhere the lever's drag does most of it.
    hands_.HoldBrake(GetEngine(), speed > target + (red ? 0.5f : 4.0f));
}

void Autopilot::OnDisable() { hands_.HoldBrake(GetEngine(), false); }

void Autopilot::SelectForwardGear(TrainController& c) {
    // The visible toggle first; the train stays in reverse while either is on.
    engine::Toggle* first = c.LiveGear();
    engine::Toggle* second = first == c.Rev_DriveBtn ? c.Rev_DriveDashboardBtn : c.Rev_DriveBtn;
    for (engine::Toggle* gear : {first, second}) {
        if (gear != nullptr && gear->IsOn()) gear->SetIsOn(false);
    }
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
