/*
 * Lays out the stop bar, the next-station label and the overspeed card on the HUD and hands them
 * to a new StationStop. The route and the plan go into the component first, since the platform and
 * the mark are placed with its BarX, which also depends on barWidth. The parts that move or change
 * later are stored in the component as pointers, while the platform strip and the mark are drawn
 * once and left alone. The starting position of the train is passed on at the end, when all the
 * parts are set.
 */
#include "scenes/level/StopBar.h"

#include "level/StationStop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiShapes.h"
#include "scenes/kit/Hud.h"
#include "scenes/level/HintLayer.h"
#include "scenes/level/LevelLayout.h"

namespace game {

using namespace engine;

namespace {

using namespace kit::Colours;

// Height of the scale and the platform strip in canvas units; the mark and the predicted-stop
// marker add to it so that they stand out above and below.
constexpr float kBarHeight = 26.0f;

}  // namespace

StationStop* BuildStationStop(Scene& scene, GameObject* hud, const LevelData& level, const DrivingRoute& route,
                              float locomotiveHalfLength, float trainLength) {
    auto* stop = scene.CreateObject("StationStop")->AddComponent<StationStop>();
    stop->route = route.path;
    // The plan depends on the train's length as well as on the route, so a train of another length
    // needs a plan of its own.
    stop->plan = PlanStop(level, route, trainLength);
    stop->locomotiveHalfLength = locomotiveHalfLength;
    // The coming station under the clock in the right column.
    const RectLayout readOut = RectLayout::Anchored(
        Anchor::kTopRight, Vec2(-LevelLayout::kMargin, -LevelLayout::kReadOutTop - LevelLayout::kReadOutStep),
        LevelLayout::kReadOutSize);
    Image* stationPanel = UiFactory::CreatePanel(scene, "NextStationPanel", hud, readOut, kPanel, 16);
    stationPanel->SetRaycastTarget(false);
    // Panel and label are siblings on the HUD, not parent and child, so hiding the panel alone
    // would leave the text standing; the component therefore keeps both.
    stop->nextStationPanel = &stationPanel->GetGameObject();
    RectLayout line = readOut;
    // Hung from its top right corner, the label becomes 10 units narrower and 2 lower than the
    // panel, and moving it by half of that leaves an even border of 5 at the sides and 1 above and
    // below.
    line.sizeDelta -= Vec2(10.0f, 2.0f);
    line.anchoredPosition -= Vec2(5.0f, 1.0f);
    stop->nextStation = kit::Label(scene, "NextStation", hud, line, "", LevelLayout::kText);

    GameObject* overspeed = DriverCard(scene, "OverspeedNotice", hud, "EMERGENCY BRAKE",
                                       "Overspeed! The train brakes to a stand.", Vec4(0.80f, 0.12f, 0.10f, 0.92f));
    // Built hidden, like the bar below, so that neither shows before the component turns it on.
    overspeed->SetActive(false);
    stop->overspeedNotice = overspeed;

    // The bar in the top strip: 500 m of line up to the stop mark and a little beyond, left to right.
    stop->barWidth = LevelLayout::kStopBarWidth;
    // The scale is drawn with this same width. If the two differed, positions from BarX would no
    // longer match the scale under them.
    const float width = stop->barWidth;
    // Both anchors lie on the top edge of the HUD, so the panel widens with the screen while its
    // height stays fixed. The lower edge is given as a negative offset: the strip's distance from
    // the top plus its height.
    Image* panel = UiFactory::CreatePanel(
        scene, "StopBar", hud,
        RectLayout::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), LevelLayout::kTopStripInset,
                            -LevelLayout::kTopStripTop - LevelLayout::kTopStripHeight, LevelLayout::kTopStripInset,
                            LevelLayout::kTopStripTop),
        kPanel, 16);
    // The panel and its images take no touches, so they cannot block controls in the same place.
    panel->SetRaycastTarget(false);
    GameObject* barObject = &panel->GetGameObject();
    stop->bar = barObject;
    Image* scale = UiFactory::CreateImage(scene, "StopBarScale", barObject,
                                          RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 12.0f), Vec2(width, kBarHeight),
                                                               Vec2(0.5f, 0.0f)),
                                          Vec4(0.85f, 0.87f, 0.90f, 0.9f), UiShapes::RoundedRect(6));
    scale->SetRaycastTarget(false);
    // The markers are children of the scale rather than of the panel, so their x counts from the
    // scale's left end however wide the panel is stretched.
    GameObject* s = &scale->GetGameObject();
    const StopPlan& plan = stop->plan;
    const float from = stop->BarX(plan.platformFrom), to = stop->BarX(plan.platformTo);
    // Anchor and pivot are both at the left, so the strip starts exactly at from and its width is
    // the difference of the two ends.
    UiFactory::CreateImage(scene, "StopBarPlatform", s,
                           RectLayout::Anchored(Vec2(0.0f, 0.5f), Vec2(from, 0.0f), Vec2(to - from, kBarHeight),
                                                Vec2(0.0f, 0.5f)),
                           Vec4(0.30f, 0.62f, 0.36f, 0.95f))
        ->SetRaycastTarget(false);
    // Centred on its position, and 16 units taller than the bar, so it juts out 8 above and 8
    // below.
    UiFactory::CreateImage(scene, "StopBarMark", s,
                           RectLayout::Anchored(Vec2(0.0f, 0.5f), Vec2(stop->BarX(plan.stopMark), 0.0f),
                                                Vec2(6.0f, kBarHeight + 16.0f), Vec2(0.5f, 0.5f)),
                           Vec4(1.0f))
        ->SetRaycastTarget(false);
    // Starts at the left end in the colour for a stop short of the platform; the component keeps
    // both the rectangle, to move it, and the image, to recolour it.
    Image* predict = UiFactory::CreateImage(scene, "StopBarPredict", s,
                                            RectLayout::Anchored(Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(18.0f, kBarHeight + 8.0f),
                                                                 Vec2(0.5f, 0.5f)),
                                            stop->shortOf, UiShapes::RoundedRect(4));
    predict->SetRaycastTarget(false);
    stop->barPredict = predict->GetGameObject().GetComponent<RectTransform>();
    stop->barPredictColour = predict;
    Image* front = UiFactory::CreateImage(scene, "StopBarTrain", s,
                                          RectLayout::Anchored(Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(22.0f, 22.0f),
                                                               Vec2(0.5f, 0.5f)),
                                          kBlue, UiShapes::Circle(32));
    front->SetRaycastTarget(false);
    stop->barTrain = front->GetGameObject().GetComponent<RectTransform>();
    stop->barText = kit::Label(scene, "StopBarText", barObject,
                               RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -2.0f), Vec2(width, 40.0f)), "", LevelLayout::kText);
    barObject->SetActive(false);
    stop->ShowFrom(level.trainFront);
    return stop;
}

}  // namespace game
