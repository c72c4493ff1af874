#include "scenes/level/DriverAids.h"

#include <algorithm>
#include <string>
#include <vector>

#include "level/CameraEffectGuard.h"
#include "level/CardStack.h"
#include "level/LevelManager.h"
#include "level/PortraitPause.h"
#include "level/RouteGuidance.h"
#include "level/SignalRepeater.h"
#include "level/SpeedLimitWatch.h"
#include "level/StationCalls.h"
#include "level/StationStop.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "core/SceneIds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiShapes.h"
#include "scenes/kit/Hud.h"
#include "scenes/level/HintLayer.h"
#include "scenes/level/LevelLayout.h"
#include "scenes/level/TrafficLooks.h"

namespace game {

using namespace engine;
using namespace kit::Colours;

namespace {

/// A one-line read-out in the right column, `row` rows below the first (the clock's).
Image* ReadOutCard(Scene& scene, const std::string& name, GameObject* hud, int row,
                   Vec2 size = LevelLayout::kReadOutSize) {
    Image* panel = UiFactory::CreatePanel(
        scene, name, hud,
        RectLayout::Anchored(Anchor::kTopRight,
                             Vec2(-LevelLayout::kMargin, -LevelLayout::kReadOutTop - LevelLayout::kReadOutStep * static_cast<float>(row)),
                             size),
        kPanel, 16);
    panel->SetRaycastTarget(false);
    return panel;
}

Text* CardLine(Scene& scene, const std::string& name, GameObject* card, float left = 12.0f) {
    return kit::Label(scene, name, card,
                      RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), left, 2.0f, 12.0f, 2.0f), "", LevelLayout::kText);
}

SignalRepeater* BuildRepeater(Scene& scene, GameObject* hud, const DriverAidsContext& c) {
    auto* repeater = scene.CreateObject("SignalWatch")->AddComponent<SignalRepeater>();
    repeater->controller = c.controller;
    repeater->map = c.map;
    repeater->locomotiveHalfLength = c.locomotiveHalfLength;
    repeater->brakeSeconds = c.brakeSeconds;
    for (const DrivingRoute::Signal& s : c.route.signals) repeater->signals.push_back({s.at, s.signal});
    Image* card = ReadOutCard(scene, "SignalRepeater", hud, 2);
    GameObject* g = &card->GetGameObject();
    // A small signal head: a dark plate with the lamp lit in the aspect's colour.
    UiFactory::CreatePanel(scene, "SignalRepeaterHead", g,
                           RectLayout::Anchored(Anchor::kLeft, Vec2(10.0f, 0.0f), Vec2(30.0f, 40.0f), Vec2(0.0f, 0.5f)),
                           Vec4(0.08f, 0.08f, 0.10f, 1.0f), 8)
        ->SetRaycastTarget(false);
    repeater->lamp = UiFactory::CreateImage(scene, "SignalRepeaterLamp", g,
                                            RectLayout::Anchored(Anchor::kLeft, Vec2(13.0f, 0.0f), Vec2(24.0f, 24.0f),
                                                                 Vec2(0.0f, 0.5f)),
                                            repeater->red, UiShapes::Circle(32));
    repeater->lamp->SetRaycastTarget(false);
    repeater->text = CardLine(scene, "SignalRepeaterText", g, 48.0f);
    repeater->panel = g;
    g->SetActive(false);
    repeater->hint = scene.FindIncludingInactive("SignalHint");
    return repeater;
}

RouteGuidance* BuildGuidance(Scene& scene, GameObject* hud, const LevelData& level, const TrafficBuild& built,
                             const DriverAidsContext& c) {
    auto* guidance = scene.CreateObject("RouteWatch")->AddComponent<RouteGuidance>();
    guidance->controller = c.controller;
    guidance->map = c.map;
    guidance->locomotiveHalfLength = c.locomotiveHalfLength;
    const JunctionData* end = level.traffic.EndStationJunction();
    guidance->station = end != nullptr && built.endBranch ? end->station.Label() : level.endStation.Label();
    for (const JunctionRoute& j : built.junctions) {
        // Past the end station's branch the main line is not the way.
        if (built.endBranch && j.leavesAt > built.endBranch->leavesAt) continue;
        guidance->junctions.push_back({j.volumeFrom, j.volumeTo, j.turn});
    }
    // The last row of the column, two lines high: the station ("Central, platform 2:")
    // over the way ("keep straight").
    Image* card = ReadOutCard(scene, "RouteGuidance", hud, 3, LevelLayout::kGuidanceSize);
    guidance->face = card;
    guidance->text = CardLine(scene, "RouteGuidanceText", &card->GetGameObject());
    guidance->text->SetWrap(true);
    guidance->panel = &card->GetGameObject();
    guidance->panel->SetActive(false);

    // In the places of the station's and the signal's read-outs, which go on a wrong line.
    Image* notice = UiFactory::CreatePanel(
        scene, "WrongLineNotice", hud,
        RectLayout::Anchored(Anchor::kTopRight, Vec2(-LevelLayout::kMargin, -LevelLayout::kReadOutTop - LevelLayout::kReadOutStep),
                             Vec2(LevelLayout::kReadOutSize.x, LevelLayout::kReadOutStep + LevelLayout::kReadOutSize.y)),
        kRed, 16);
    notice->SetRaycastTarget(false);
    Text* line = kit::Label(scene, "WrongLineText", &notice->GetGameObject(),
                            RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 12.0f, 4.0f, 12.0f, 4.0f), "", LevelLayout::kText);
    line->SetWrap(true);
    guidance->wrongLine = &notice->GetGameObject();
    guidance->wrongLineText = line;
    guidance->wrongLine->SetActive(false);
    return guidance;
}

/// The limits posted on the main line: the level's speed limits, and each overspeed point's 150
/// (passed faster, the emergency brake stops the train: that is its count, not an overrun).
std::vector<SpeedLimitWatch::Limit> PostedLimits(const LevelData& level) {
    std::vector<SpeedLimitWatch::Limit> posted;
    for (const SpeedLimitData& l : level.speedLimits) posted.push_back({l.from, l.to, l.speed, true, l.hard});
    for (const TriggerData& t : level.triggers) {
        if (t.name != TriggerNames::kOverspeed) continue;
        posted.push_back({t.at - 0.5f * t.length, t.at + 0.5f * t.length, TrainManager::kOverspeedLimit, false});
    }
    return posted;
}

/// The speed boards beside the main line: the limit's board where it begins, its warning board before it.
void BuildSpeedBoards(Scene& scene, const LevelData& level, const TrackPath& mainLine) {
    GameObject* root = scene.CreateObject("SpeedBoards");
    for (const SpeedLimitWatch::Limit& l : PostedLimits(level)) {
        for (const bool warning : {false, true}) {
            const float at = warning ? l.from - SpeedLimitWatch::kWarnFrom : l.from;
            if (at < 0.0f) continue;
            GameObject* board = scene.CreateObject(warning ? "SpeedWarning" : "SpeedLimit", root);
            board->GetTransform().SetPositionAndRotation(mainLine.Beside(at, -3.0f), mainLine.PoseAt(at).Upright());
            TrafficLooks::SpeedBoard(scene, board, l.speed, warning, l.hard);
        }
    }
}

SpeedLimitWatch* BuildLimitSign(Scene& scene, GameObject* hud, const LevelData& level, const TrafficBuild& built,
                                const DriverAidsContext& c) {
    auto* watch = scene.CreateObject("LimitWatch")->AddComponent<SpeedLimitWatch>();
    watch->controller = c.controller;
    watch->map = c.map;
    watch->locomotiveHalfLength = c.locomotiveHalfLength;
    watch->trainLength = c.trainLength;
    for (const SpeedLimitWatch::Limit& l : PostedLimits(level)) {
        // The main line's limits past the end station's branch are not on the way.
        if (built.endBranch && l.from > built.endBranch->leavesAt) continue;
        watch->limits.push_back(l);
    }
    // A round sign in the bottom band after the turn buttons: a red ring round the
    // figure, the way to a coming limit under it (a sharp curve's in two lines).
    Image* ring = UiFactory::CreateImage(scene, "SpeedLimitSign", hud,
                                         RectLayout::Anchored(Anchor::kBottomLeft, Vec2(LevelLayout::kLimitSignLeft, LevelLayout::kRow2),
                                                              Vec2(96.0f, 96.0f), Vec2(0.0f, 0.0f)),
                                         kRed, UiShapes::Circle(64));
    ring->SetRaycastTarget(false);
    GameObject* sign = &ring->GetGameObject();
    watch->face = UiFactory::CreateImage(scene, "SpeedLimitFace", sign,
                                         RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f), Vec2(74.0f, 74.0f)),
                                         watch->faceColour, UiShapes::Circle(64));
    watch->face->SetRaycastTarget(false);
    watch->figure = UiFactory::CreateText(scene, "SpeedLimitText", sign, RectLayout::Fill(), "", 34.0f, watch->ink,
                                          TextAnchor::MiddleCenter, FontStyle::Bold);
    watch->figure->SetWrap(false);
    watch->ahead = kit::Label(scene, "SpeedLimitAhead", sign,
                              RectLayout::Anchored(Anchor::kBottomLeft, Vec2(0.0f, -8.0f), Vec2(150.0f, 64.0f), Vec2(0.0f, 1.0f)),
                              "", LevelLayout::kText, TextAnchor::UpperLeft);
    watch->ahead->SetShrinkToFit(true);
    if (GameObject* speed = scene.FindIncludingInactive("Speed_text")) watch->speedText = speed->GetComponent<Text>();
    watch->sign = sign;
    sign->SetActive(false);
    return watch;
}

/// The calls at the stations on the way (the main line's stations before the end station's branch).
StationCalls* BuildStationCalls(Scene& scene, GameObject* hud, const LevelData& level, const TrafficBuild& built,
                                const DriverAidsContext& c) {
    auto* calls = scene.CreateObject("StationCalls")->AddComponent<StationCalls>();
    calls->controller = c.controller;
    calls->stop = c.stop;
    calls->trainLength = c.trainLength;
    for (const StationData& s : level.stations) {
        if (built.endBranch && s.at > built.endBranch->leavesAt) continue;
        // The station the train starts from is where this run begins, not a call on the way.
        if (level.StartsAt(s)) continue;
        calls->calls.push_back({s.name, s.at - 0.5f * s.length, s.FarEnd(), SideSign(s.side)});
    }
    calls->endSide = SideSign(level.FinalStation().side);
    GameObject* card = DriverCard(scene, "StationCallCard", hud, "STATION", "", Vec4(0.16f, 0.42f, 0.62f, 0.92f));
    calls->card = card;
    if (GameObject* text = scene.FindIncludingInactive("StationCallCardText")) calls->cardText = text->GetComponent<Text>();
    card->SetActive(false);
    return calls;
}

}  // namespace

DriverAids BuildDriverAids(Scene& scene, GameObject* hud, const LevelData& level, const TrafficBuild& built,
                           const DriverAidsContext& context) {
    DriverAids aids;
    aids.repeater = BuildRepeater(scene, hud, context);
    aids.guidance = BuildGuidance(scene, hud, level, built, context);
    aids.limits = BuildLimitSign(scene, hud, level, built, context);
    aids.calls = BuildStationCalls(scene, hud, level, built, context);
    BuildSpeedBoards(scene, level, level.MainLine());
    if (context.stop != nullptr) context.stop->map = context.map;

    if (context.manager != nullptr && context.manager->CameraEffect != nullptr) {
        auto* guard = scene.CreateObject("CameraEffectGuard")->AddComponent<CameraEffectGuard>();
        guard->controller = context.controller;
        guard->effect = context.manager->CameraEffect;
        SignalRepeater* repeater = aids.repeater;
        RouteGuidance* guidance = aids.guidance;
        StationStop* stop = context.stop;
        const float brakeSeconds = context.brakeSeconds;
        guard->dangers.push_back([repeater] { return repeater->RedSignalNear(); });
        // The station stop from a few seconds before its brake hint, so the effect never takes the last of the run-in.
        if (stop != nullptr) guard->dangers.push_back([stop] { return stop->StopNear(8.0f); });
        guard->dangers.push_back([guidance, stop, brakeSeconds] {
            const float speed = stop != nullptr ? stop->Speed() : 0.0f;
            return guidance->OnWrongLine() &&
                   guidance->WrongLineLeft() <= SignalRepeater::kWarningMargin + speed * (SignalRepeater::kReactionSeconds + brakeSeconds);
        });
        aids.cameraGuard = guard;
    }
    scene.CreateObject("PortraitPause")->AddComponent<PortraitPause>()->controller = context.controller;

    // The cards, most urgent first, in the left column's stack.
    auto* stack = scene.CreateObject("CardStack")->AddComponent<CardStack>();
    stack->first = Vec2(LevelLayout::kMargin, -LevelLayout::kCardTop);
    stack->step = LevelLayout::kCardStep;
    stack->slots = LevelLayout::kCardSlots;
    for (const char* name : {"OverspeedNotice", "BrakeHint", "SignalHint", "StationCallCard", "WarningText", "TurnHint", "CamHint", "SpeedHint",
                             "HornHint", "ReverseHint"}) {
        if (GameObject* card = scene.FindIncludingInactive(name)) stack->Add(card->GetComponent<RectTransform>());
    }
    return aids;
}

}  // namespace game
