/*
 * Turns the locomotive's place and speed into the driver's help for the end stop. PlanStop lays
 * out the stations and the platform in route metres beforehand. Each frame Update stores the
 * front, the speed and whether the train is off the route, which the other methods and
 * StationCalls read, and then sets the station read-out, the overspeed notice, the stop bar and
 * the brake hint in that order. PredictedStop is the shared basis of the bar's marker, the hint
 * and StopNear.
 */
#include "level/StationStop.h"

#include <algorithm>
#include <cmath>

#include "core/GameEnums.h"
#include "core/RunState.h"
#include "level/HelpManager.h"
#include "level/ReadOut.h"
#include "level/SignalManager.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using namespace engine;

namespace {

using ReadOut::Metres;

}  // namespace

// Places on a branch are measured from where it leaves the main line, so `offset` is added to
// bring them to route metres. With a branch leaving at 600 and its station's middle at 200 with a
// length of 80, the platform starts at 760.
StopPlan PlanStop(const LevelData& level, const DrivingRoute& route, float trainLength) {
    StopPlan plan;
    float offset = 0.0f;
    StationData end = level.endStation;
    if (const auto& branch = route.endBranch) {
        offset = branch->leavesAt;
        if (const JunctionData* j = level.traffic.EndStationJunction()) end = j->station;
    }
    for (const StationData& s : level.stations) {
        // These lie on the main line beyond the junction, where a route that takes the branch does
        // not go.
        if (route.endBranch && s.at >= route.endBranch->leavesAt) continue;
        if (level.StartsAt(s)) continue;
        // The front stands half a train past the platform's middle: a station at 400 and a 50 m
        // train give 425, unless the far end comes first.
        plan.stations.push_back({std::min(s.at + 0.5f * trainLength, s.FarEnd()), s.name});
    }
    // Sorted before the end station is added, so that one stays last; ShowNextStation relies on
    // this order.
    std::sort(plan.stations.begin(), plan.stations.end(),
              [](const StopPlan::Station& a, const StopPlan::Station& b) { return a.at < b.at; });
    plan.platformFrom = offset + end.at - 0.5f * end.length;
    plan.platformTo = offset + end.FarEnd();
    plan.stopMark = offset + end.StopMark();
    plan.name = end.Label();
    plan.stations.push_back({plan.stopMark, plan.name});
    return plan;
}

// The level stopping distance only chooses the stretch whose mean grade is taken. The second call
// then gives the answer, with no further rounds.
float StationStop::PredictedStop(float front, float speed, bool panic) const {
    // The grade over the way the train would brake on the level, then over the way it brakes on that grade.
    const float level = braking.StopDistance(speed, panic);
    return front + braking.StopDistance(speed, panic, GradeAhead(front, level));
}

float StationStop::GradeAhead(float front, float metres) const {
    // The negated test also turns away a NaN, and very short distances never reach the division. A
    // rise of 2 m over 200 m gives 0.01.
    if (!(metres > 1.0f) || route.Chords().empty()) return 0.0f;
    return (route.HeightAt(front + metres) - route.HeightAt(front)) / metres;
}

// The scale spans 540 m, from 500 before the mark to 40 past it, so the mark itself lies at
// 500/540 of the width, about 481 of 520 units. Places outside are held at the bar's ends.
float StationStop::BarX(float along) const {
    const float from = plan.stopMark - kShowFrom;
    const float to = plan.stopMark + kShowPast;
    return barWidth * std::clamp((along - from) / (to - from), 0.0f, 1.0f);
}

void StationStop::Start() { braking = LocomotiveBraking(GameEnums::i_CurrentTrainSelected); }

void StationStop::Update() {
    const TrainManager* train = TrainManager::instance.Get();
    const TrainController* controls = controller.Get();
    if (train == nullptr || controls == nullptr || !train->IsActiveAndEnabled()) return;
    const Rigidbody* body = train->Body();
    if (body == nullptr) return;
    const RouteMap::Where where = map != nullptr ? map->Locate(body->Position()) : RouteMap::Where{route.Project(body->Position())};
    offRoute_ = !where.onRoute;
    // The body's place is taken as the locomotive's middle, so half its length leads to the front.
    front_ = where.along + locomotiveHalfLength;
    speed_ = glm::length(body->Velocity());

    if (nextStation != nullptr) {
        for (engine::GameObject* g : {&nextStation->GetGameObject(), nextStationPanel}) {
            // Being active while off the route, or inactive while on it, is the wrong state;
            // SetActive is called only then.
            if (g != nullptr && g->ActiveSelf() == offRoute_) g->SetActive(!offRoute_);
        }
    }
    ShowNextStation();

    // The notice comes with each emergency brake and stays while it brakes, at least kOverspeedSeconds.
    if (controls->isEmergencyBraking && !emergencyTold_) {
        // Stays set until the brake is released, so one emergency brake books the delayed call
        // once and not every frame.
        emergencyTold_ = true;
        noticeHeld_ = true;
        Invoke("HideOverspeed", kOverspeedSeconds, [this] { noticeHeld_ = false; });
    }
    if (!controls->isEmergencyBraking) emergencyTold_ = false;
    const bool notice = noticeHeld_ || controls->isEmergencyBraking;
    if (overspeedNotice != nullptr && overspeedNotice->ActiveSelf() != notice) overspeedNotice->SetActive(notice);

    // Under a pop-up the bar goes: the arrival (or the crash) is in view around the card.
    const bool over = RunState::IsGameOver();
    const bool near = !over && !offRoute_ && !controls->IsPopUpShown() && front_ >= plan.stopMark - kShowFrom &&
                      front_ <= plan.stopMark + kShowPast;
    if (bar != nullptr && bar->ActiveSelf() != near) bar->SetActive(near);
    // Worked out even while the bar is hidden, because the hint's last test below needs it too.
    const float stop = PredictedStop(front_, speed_, controls->isPanicBrakes);
    if (near) {
        if (barTrain != nullptr) barTrain->SetAnchoredPosition(Vec2(BarX(front_), 0.0f));
        if (barPredict != nullptr) barPredict->SetAnchoredPosition(Vec2(BarX(stop), 0.0f));
        if (barPredictColour != nullptr) {
            // The colour goes by the true predicted place, whereas BarX holds the marker at the
            // end of the bar when the train would run far past.
            barPredictColour->SetColour(stop > plan.platformTo ? overrun : (stop >= plan.platformFrom ? onPlatform : shortOf));
        }
        if (barText != nullptr) {
            barText->SetText(front_ > plan.stopMark + 2.0f ? "Past the stop mark" : "Stop in " + Metres(plan.stopMark - front_));
        }
    }
    if (over) return;
    if (offRoute_) {
        if (hinted_) ShowBrakeHint(false);
        // Cleared so that the hint can come again once the train is back on the route.
        hinted_ = false;
        return;
    }

    // The hint comes once the brake held after a short reaction stops the train at the mark.
    const bool time = front_ < plan.stopMark && speed_ > 1.0f &&
                      PredictedStop(front_ + speed_ * kReactionSeconds, speed_, controls->isPanicBrakes) >= plan.stopMark;
    // At 20 m/s the reaction time moves the assumed start of braking 12 m ahead, so the hint comes
    // that much before the last moment.
    if (!hinted_ && time && !controls->isBraking) {
        hinted_ = true;
        ShowBrakeHint(true);
    } else if (hinted_ && controls->isBraking) {
        // Runs on every braking frame, since hinted_ stays set; ShowBrakeHint does nothing once
        // the hint is hidden.
        ShowBrakeHint(false);
    }
    // The driver let go far short of the mark and drives on: the hint may come again.
    if (hinted_ && !controls->isBraking && stop < plan.stopMark - 60.0f) hinted_ = false;
}

void StationStop::ShowFrom(float front) {
    front_ = front;
    ShowNextStation();
}

// Takes the first station strictly ahead, so one whose place the front has just reached no longer
// counts. Past them all, the end station stays on show.
void StationStop::ShowNextStation() {
    if (nextStation == nullptr || plan.stations.empty()) return;
    const auto next = std::find_if(plan.stations.begin(), plan.stations.end(),
                                   [this](const StopPlan::Station& s) { return s.at > front_; });
    const StopPlan::Station& s = next != plan.stations.end() ? *next : plan.stations.back();
    nextStation->SetText(s.name + "  " + Metres(s.at - front_));
}

// Adds `seconds` of travel at the present speed to the reaction time and reckons with the ordinary
// brake: at 20 m/s and 4 seconds, braking is taken to start 92 m further on.
bool StationStop::StopNear(float seconds) const {
    if (offRoute_ || front_ >= plan.stopMark + kShowPast) return false;
    return PredictedStop(front_ + speed_ * (kReactionSeconds + seconds), speed_, false) >= plan.stopMark;
}

void StationStop::ShowBrakeHint(bool shown) {
    HelpManager* help = hints.Get();
    if (help == nullptr) return;
    if (shown) {
        help->OnBrakeEnable();
    } else if (help->brake != nullptr && help->brake->ActiveSelf()) {
        help->OnBrakeDisable();
    }
}

}  // namespace game
