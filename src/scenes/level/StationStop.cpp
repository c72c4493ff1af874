/*
 * Works out where the train has to stop and guides the driver there. BuildStationStop creates the
 * component, has PlanStop turn the level's stations into metres along the route, gathers the
 * signals on that route and lays out the HUD parts. After that Update projects the train onto the
 * route once a frame, and the resulting front_ and speed_ feed the next-station label, the stop
 * bar, the signal hint and the brake hint. The plan must be in place before the bar is drawn,
 * because BarX measures from the stop mark, and both the station and the signal list must be in
 * order along the route, because the searches stop at the first one ahead.
 */
#include "scenes/level/StationStop.h"

#include <algorithm>
#include <cmath>

#include "core/GameEnums.h"
#include "core/RunState.h"
#include "level/HelpManager.h"
#include "level/SignalManager.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiShapes.h"
#include "scenes/kit/Hud.h"

namespace game {

using namespace engine;

namespace {

using namespace kit::Colours;

constexpr float kBarHeight = 26.0f;
// These three colour the predicted-stop marker by where the stop would fall: within the platform,
// before it, or beyond its far end.
const Vec4 kOnPlatform{0.25f, 0.85f, 0.40f, 1.0f};
const Vec4 kShort{0.98f, 0.80f, 0.20f, 1.0f};
const Vec4 kOverrun{0.95f, 0.25f, 0.20f, 1.0f};

// Rounds to the nearest ten metres so the read-out does not flicker through single metres: 244
// gives "240 m", 245 gives "250 m". Negative distances, once the point is passed, read "0 m".
std::string Metres(float metres) {
    const int rounded = static_cast<int>(std::max(0.0f, metres) / 10.0f + 0.5f) * 10;
    return std::to_string(rounded) + " m";
}

}  // namespace

// When the route ends on a branch, the end station's positions count from the start of the branch,
// so the distance at which it leaves the main line is added: a branch leaving at 1200 m with its
// mark at 300 m puts the stop mark at 1500 m. Without a branch the offset stays 0 and the level's
// own end station is used.
StopPlan PlanStop(const LevelData& level, const TrafficBuild& built) {
    StopPlan plan;
    float offset = 0.0f;
    StationData end = level.endStation;
    if (const auto& branch = built.endBranch) {
        offset = branch->leavesAt;
        if (const JunctionData* j = level.traffic.EndStationJunction()) end = j->station;
    }
    for (const StationData& s : level.stations) {
        // Main-line stations at or beyond the junction are not on a route that turns off there.
        if (!built.endBranch || s.at < built.endBranch->leavesAt) plan.stations.push_back({s.at, s.name});
    }
    std::sort(plan.stations.begin(), plan.stations.end(),
              [](const StopPlan::Station& a, const StopPlan::Station& b) { return a.at < b.at; });
    plan.platformFrom = offset + end.at - 0.5f * end.length;
    plan.platformTo = offset + end.FarEnd();
    plan.stopMark = offset + end.StopMark();
    plan.name = end.name;
    // Added after the sort so that it stays last, which ShowNextStation relies on once all
    // stations are behind. It carries the stop mark rather than the centre, so the label counts
    // down to the same point as the bar.
    plan.stations.push_back({plan.stopMark, end.name});
    return plan;
}

float StationStop::PredictedStop(float front, float speed, bool panic) const {
    return front + braking.StopDistance(speed, panic);
}

// Maps the 540 m from kShowFrom before the mark to kShowPast after it onto the bar's width. With
// the default 520 units the stop mark lands at 500 / 540 * 520, about 481, and a point 260 m short
// of it at about 231. Anything outside the range sticks to the nearer end, so a predicted stop far
// past the platform rests at the right edge.
float StationStop::BarX(float along) const {
    const float from = plan.stopMark - kShowFrom;
    const float to = plan.stopMark + kShowPast;
    return barWidth * std::clamp((along - from) / (to - from), 0.0f, 1.0f);
}

void StationStop::Start() { braking = LocomotiveBraking(GameEnums::i_CurrentTrainSelected); }

void StationStop::Update() {
    const TrainManager* train = TrainManager::instance.Get();
    const TrainController* controls = TrainController::instance.Get();
    // Without an active train the whole frame is skipped, and the HUD and front_ and speed_ keep
    // their last values.
    if (train == nullptr || controls == nullptr || !train->IsActiveAndEnabled()) return;
    const Rigidbody* body = train->GetGameObject().GetComponent<Rigidbody>();
    if (body == nullptr) return;
    // The body's position is taken as the locomotive's centre, hence the half length to reach its
    // front.
    front_ = route.Project(body->Position()) + locomotiveHalfLength;
    speed_ = glm::length(body->Velocity());

    ShowNextStation();

    // The notice comes with each emergency brake and stays while it brakes, at least kOverspeedSeconds.
    if (controls->isEmergencyBraking && !emergencyTold_) {
        // emergencyTold_ lets each emergency brake start the hold once, not every frame, and is
        // cleared when the brake is released. A brake of 1.5 s therefore shows the notice for 4 s,
        // one of 6 s for the full 6 s.
        emergencyTold_ = true;
        noticeHeld_ = true;
        Invoke("HideOverspeed", kOverspeedSeconds, [this] { noticeHeld_ = false; });
    }
    if (!controls->isEmergencyBraking) emergencyTold_ = false;
    const bool notice = noticeHeld_ || controls->isEmergencyBraking;
    // The state is compared first so that SetActive is called only on a change; the bar and the
    // signal hint do the same.
    if (overspeedNotice != nullptr && overspeedNotice->ActiveSelf() != notice) overspeedNotice->SetActive(notice);

    // Under a pop-up the bar goes: the arrival (or the crash) is in view around the card.
    const bool over = RunState::IsGameOver();
    const bool near = !over && !controls->IsPopUpShown() && front_ >= plan.stopMark - kShowFrom && front_ <= plan.stopMark + kShowPast;
    if (bar != nullptr && bar->ActiveSelf() != near) bar->SetActive(near);
    // Computed even while the bar is hidden, since the test at the end that lets the brake hint
    // come again needs it too.
    const float stop = PredictedStop(front_, speed_, controls->isPanicBrakes);
    if (near) {
        if (barTrain != nullptr) barTrain->SetAnchoredPosition(Vec2(BarX(front_), 0.0f));
        if (barPredict != nullptr) barPredict->SetAnchoredPosition(Vec2(BarX(stop), 0.0f));
        if (barPredictColour != nullptr) {
            // With a platform from 1380 to 1500 m, a stop at 1379 shows kShort, at 1390
            // kOnPlatform and at 1501 kOverrun. Passing the stop mark does not change the colour
            // while the stop still falls on the platform.
            barPredictColour->SetColour(stop > plan.platformTo ? kOverrun : (stop >= plan.platformFrom ? kOnPlatform : kShort));
        }
        if (barText != nullptr) {
            // Up to 2 m beyond the mark the text still reads "Stop in 0 m", because Metres clamps
            // the negative distance.
            barText->SetText(front_ > plan.stopMark + 2.0f ? "Past the stop mark" : "Stop in " + Metres(plan.stopMark - front_));
        }
    }
    if (over) {
        // The signal hint has to be hidden here, as the return below keeps UpdateSignalHint from
        // running once the level is over.
        if (signalHint != nullptr && signalHint->ActiveSelf()) signalHint->SetActive(false);
        return;
    }
    UpdateSignalHint();

    // The hint comes once the brake held after a short reaction stops the train at the mark.
    const bool time = front_ < plan.stopMark && speed_ > 1.0f &&
                      front_ + speed_ * kReactionSeconds + braking.StopDistance(speed_, controls->isPanicBrakes) >=
                          plan.stopMark;
    // At 20 m/s the reaction time covers 12 m, so with a braking distance of 200 m the hint comes
    // 212 m before the mark. hinted_ keeps it from being raised again each frame. It stays set
    // while the driver brakes, so easing off briefly near the mark does not bring the hint back;
    // that takes a predicted stop more than 60 m short.
    if (!hinted_ && time && !controls->isBraking) {
        hinted_ = true;
        ShowBrakeHint(true);
    } else if (hinted_ && controls->isBraking) {
        ShowBrakeHint(false);
    }
    // The driver let go far short of the mark and drives on: the hint may come again.
    if (hinted_ && !controls->isBraking && stop < plan.stopMark - 60.0f) hinted_ = false;
}

// Picks the first station strictly ahead of the front, so reaching a station's position moves the
// label on to the next. Past the last one the end station stays, at "0 m".
void StationStop::ShowNextStation() {
    if (nextStation == nullptr || plan.stations.empty()) return;
    const auto next = std::find_if(plan.stations.begin(), plan.stations.end(),
                                   [this](const StopPlan::Station& s) { return s.at > front_; });
    const StopPlan::Station& s = next != plan.stations.end() ? *next : plan.stations.back();
    nextStation->SetText(s.name + "  " + Metres(s.at - front_));
}

// The margin on top of the braking distance is a fixed 40 m plus the reaction way: 52 m at 20 m/s.
// It reckons with the ordinary brake even when the panic brakes are set.
float StationStop::SignalWarningDistance(float speed) const {
    return 40.0f + speed * kReactionSeconds + braking.StopDistance(speed, false);
}

// The hint's own active state serves as memory. The warning distance shrinks as the train slows,
// so without it the hint would vanish while the driver was braking for the very signal it warns
// of.
void StationStop::UpdateSignalHint() {
    if (signalHint == nullptr) return;
    bool warn = false;
    for (const Signal& s : signals) {
        // A signal level with the front counts as passed.
        if (s.signal == nullptr || front_ >= s.at) continue;
        // Once shown it stays while the train waits short of the signal.
        warn = s.signal->IsRed() && (signalHint->ActiveSelf() || s.at - front_ <= SignalWarningDistance(speed_));
        break;  // only the next signal ahead counts
    }
    if (signalHint->ActiveSelf() != warn) signalHint->SetActive(warn);
}

// Update asks for hiding on every braking frame after a hint, so OnBrakeDisable is passed on only
// while the hint is actually up.
void StationStop::ShowBrakeHint(bool shown) {
    HelpManager* hints = HelpManager::instance.Get();
    if (hints == nullptr) return;
    if (shown) {
        hints->OnBrakeEnable();
    } else if (hints->brake != nullptr && hints->brake->ActiveSelf()) {
        hints->OnBrakeDisable();
    }
}

StationStop* BuildStationStop(Scene& scene, GameObject* hud, const LevelData& level, const TrafficBuild& built,
                              const TrackPath& route, float locomotiveHalfLength) {
    auto* stop = scene.CreateObject("StationStop")->AddComponent<StationStop>();
    stop->route = route;
    stop->plan = PlanStop(level, built);
    stop->locomotiveHalfLength = locomotiveHalfLength;
    // The two lists run in parallel, a signal and its position under the same index, and the
    // shorter one sets the end.
    for (size_t i = 0; i < built.signals.size() && i < built.signalsAt.size(); ++i) {
        if (built.endBranch && built.signalsAt[i] > built.endBranch->leavesAt) continue;
        stop->signals.push_back({built.signalsAt[i], built.signals[i]});
    }
    // UpdateSignalHint takes the first signal ahead as the next one, which holds only in this
    // order.
    std::sort(stop->signals.begin(), stop->signals.end(),
              [](const StationStop::Signal& a, const StationStop::Signal& b) { return a.at < b.at; });
    // Looked up once, here, so the hint object has to exist before this function is called. The
    // search includes inactive objects because the hint is hidden until it is needed.
    stop->signalHint = scene.FindIncludingInactive("SignalHint");

    UiFactory::CreatePanel(scene, "NextStationPanel", hud,
                           RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -96.0f), Vec2(360.0f, 48.0f)), kPanel, 16)
        ->SetRaycastTarget(false);
    stop->nextStation = kit::Label(scene, "NextStation", hud,
                                   RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -97.0f), Vec2(350.0f, 46.0f)), "", 26.0f);

    Image* overspeed = UiFactory::CreatePanel(scene, "OverspeedNotice", hud,
                                              RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, 40.0f), Vec2(560.0f, 84.0f)),
                                              kRed, 20);
    // Taking no touches, the notice in the middle of the screen leaves whatever lies under it
    // usable.
    overspeed->SetRaycastTarget(false);
    kit::Label(scene, "OverspeedText", &overspeed->GetGameObject(), RectLayout::Fill(), "Overspeed! Emergency brake", 34.0f);
    overspeed->GetGameObject().SetActive(false);
    stop->overspeedNotice = &overspeed->GetGameObject();

    // The bar: 500 m of line up to the stop mark and a little beyond, left to right.
    const float width = stop->barWidth;
    Image* panel = UiFactory::CreatePanel(scene, "StopBar", hud,
                                          RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -150.0f), Vec2(width + 40.0f, 92.0f)),
                                          kPanel, 16);
    panel->SetRaycastTarget(false);
    GameObject* barObject = &panel->GetGameObject();
    stop->bar = barObject;
    Image* scale = UiFactory::CreateImage(scene, "StopBarScale", barObject,
                                          RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 14.0f), Vec2(width, kBarHeight),
                                                               Vec2(0.5f, 0.0f)),
                                          Vec4(0.85f, 0.87f, 0.90f, 0.9f), UiShapes::RoundedRect(6));
    scale->SetRaycastTarget(false);
    GameObject* s = &scale->GetGameObject();
    const StopPlan& plan = stop->plan;
    // These positions are fixed when the bar is built; a later change to the plan or to barWidth
    // would leave the platform and the mark in the wrong place. With the mark at 1500 m, a
    // platform from 1380 to 1510 m runs from about 366 to 491 units.
    const float from = stop->BarX(plan.platformFrom), to = stop->BarX(plan.platformTo);
    UiFactory::CreateImage(scene, "StopBarPlatform", s,
                           RectLayout::Anchored(Vec2(0.0f, 0.5f), Vec2(from, 0.0f), Vec2(to - from, kBarHeight),
                                                Vec2(0.0f, 0.5f)),
                           Vec4(0.30f, 0.62f, 0.36f, 0.95f))
        ->SetRaycastTarget(false);
    UiFactory::CreateImage(scene, "StopBarMark", s,
                           RectLayout::Anchored(Vec2(0.0f, 0.5f), Vec2(stop->BarX(plan.stopMark), 0.0f),
                                                Vec2(6.0f, kBarHeight + 16.0f), Vec2(0.5f, 0.5f)),
                           Vec4(1.0f))
        ->SetRaycastTarget(false);
    Image* predict = UiFactory::CreateImage(scene, "StopBarPredict", s,
                                            RectLayout::Anchored(Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(18.0f, kBarHeight + 8.0f),
                                                                 Vec2(0.5f, 0.5f)),
                                            kShort, UiShapes::RoundedRect(4));
    predict->SetRaycastTarget(false);
    // Update moves these two markers by their x alone, measured from the scale's left end like
    // BarX.
    stop->barPredict = predict->GetGameObject().GetComponent<RectTransform>();
    stop->barPredictColour = predict;
    Image* front = UiFactory::CreateImage(scene, "StopBarTrain", s,
                                          RectLayout::Anchored(Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(22.0f, 22.0f),
                                                               Vec2(0.5f, 0.5f)),
                                          kBlue, UiShapes::Circle(32));
    front->SetRaycastTarget(false);
    stop->barTrain = front->GetGameObject().GetComponent<RectTransform>();
    stop->barText = kit::Label(scene, "StopBarText", barObject,
                               RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -4.0f), Vec2(width, 40.0f)), "", 24.0f);
    barObject->SetActive(false);
    // Gives the label its first text from the train's starting place, before any Update has
    // measured it.
    stop->front_ = level.trainFront;
    stop->ShowNextStation();
    return stop;
}

}  // namespace game
