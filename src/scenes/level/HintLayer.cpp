#include "scenes/level/HintLayer.h"

#include <string>
#include <vector>

#include "level/HelpManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "level/HintCanvasGuard.h"
#include "level/HintDismissal.h"
#include "level/HintPanelBindings.h"
#include "scenes/level/TrafficBuilder.h"

namespace game {

using engine::GameObject;
using engine::RectLayout;
using engine::UiFactory;
using engine::Vec2;
using engine::Vec4;

namespace {

const Vec4 kHintPanel{0.04f, 0.10f, 0.20f, 0.80f};
const Vec4 kWarning{0.75f, 0.12f, 0.10f, 0.88f};
const Vec4 kBadge{0.98f, 0.75f, 0.15f, 1.0f};

GameObject* Card(engine::Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                 const std::string& badge, const std::string& advice, Vec4 colour, Vec2 pivot);

/// A rounded card with a coloured badge naming the control and a line of advice.
GameObject* Card(engine::Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                 const std::string& badge, const std::string& advice, Vec4 colour = kHintPanel) {
    return Card(scene, name, parent, anchor, position, badge, advice, colour, anchor);
}

GameObject* Card(engine::Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                 const std::string& badge, const std::string& advice, Vec4 colour, Vec2 pivot) {
    engine::Image* card = UiFactory::CreatePanel(scene, name, parent,
                                                 RectLayout::Anchored(anchor, position, Vec2(430, 108), pivot), colour, 22);
    GameObject* g = &card->GetGameObject();
    UiFactory::CreatePanel(scene, name + "Badge", g,
                           RectLayout::Anchored(engine::Anchor::kLeft, Vec2(14, 0), Vec2(128, 76), Vec2(0.0f, 0.5f)),
                           kBadge, 16);
    engine::Text* b = UiFactory::CreateText(scene, name + "BadgeText", g,
                                            RectLayout::Anchored(engine::Anchor::kLeft, Vec2(14, 0), Vec2(128, 76), Vec2(0.0f, 0.5f)),
                                            badge, 24.0f, Vec4(0.10f, 0.10f, 0.12f, 1.0f), engine::TextAnchor::MiddleCenter,
                                            engine::FontStyle::Bold);
    b->SetWrap(false);
    engine::Text* t = UiFactory::CreateText(scene, name + "Text", g,
                                            RectLayout::Anchored(engine::Anchor::kLeft, Vec2(156, 0), Vec2(262, 96), Vec2(0.0f, 0.5f)),
                                            advice, 22.0f, Vec4(1.0f), engine::TextAnchor::MiddleLeft,
                                            engine::FontStyle::Bold);
    t->SetShadow(true);
    t->SetWrap(true);
    return g;
}

}  // namespace

HelpManager* BuildHintLayer(engine::Scene& scene, GameObject* canvas, bool panel, bool teaching) {
    if (canvas == nullptr) {
        // Over the level's controls; the guard hides it while a pop-up is open.
        engine::Canvas* own = UiFactory::CreateCanvas(scene, "HintCanvas", 5);
        canvas = &own->GetGameObject();
        canvas->AddComponent<HintCanvasGuard>()->canvas = own;
    }
    GameObject* root = &UiFactory::CreateRect(scene, TrafficObjects::kHintPanel, canvas, RectLayout::Fill())->GetGameObject();

    GameObject* help = scene.CreateObject("HelpManager");
    auto* hints = help->AddComponent<HelpManager>();
    help->AddComponent<HintDismissal>()->hints = hints;
    if (panel && teaching) {
        hints->HelpCanvas = root;
        root->SetActive(false);
        root->AddComponent<HintPanelBindings>()->hints = hints;
    }
    // Each card sits beside the control it explains (the level's controls on a 1280×720 screen).
    // Throttle and gear cards stand on the bottom edge like their controls, left of the lever and its
    // caption (the gear card also clear of the cab desk's lower lever).
    const Vec2 bottomRight(1.0f, 0.0f);
    if (teaching) {
        hints->speed = Card(scene, "SpeedHint", root, engine::Anchor::kBottomRight, Vec2(-160, 300), "THROTTLE",
                            "Push the lever up to pull away; the higher, the faster.", kHintPanel, bottomRight);
    }
    hints->reverse = Card(scene, "ReverseHint", root, engine::Anchor::kBottomRight, Vec2(-180, 186), "GEAR",
                          "Switch to reverse only while the train stands still.", kHintPanel, bottomRight);
    hints->horn = Card(scene, "HornHint", root, engine::Anchor::kBottomLeft, Vec2(310, 250), "HORN",
                       "Hold the horn to warn people at crossings.");
    // Braking is urgent: over the speedometer, beside the brake button, clear of the view ahead.
    hints->brake = Card(scene, "BrakeHint", root, engine::Anchor::kBottomLeft, Vec2(310, 250), "BRAKE",
                        "Hold the brake now until the train stands at the board.", kWarning);
    // Under the door buttons, left of the throttle's caption.
    hints->cam = Card(scene, "CamHint", root, engine::Anchor::kTopRight, Vec2(-190, -200), "CAMERA",
                      "Tap the camera button to change the view.", kHintPanel, Vec2(1.0f, 1.0f));
    hints->turn = Card(scene, "TurnHint", root, engine::Anchor::kLeft, Vec2(316, -8), "POINTS",
                       "Choose left, straight or right before the junction.");
    // Not one of the hint layer's own hints: the level's stop helper shows it while a red signal is ahead.
    GameObject* signal = Card(scene, "SignalHint", root, engine::Anchor::kBottomLeft, Vec2(310, 250), "SIGNAL",
                              "Red signal ahead: stop before it and wait for green.", kWarning);
    hints->WarningText = Card(scene, "WarningText", root, engine::Anchor::kCenter, Vec2(0, 40), "STATION",
                              "Station ahead! Slow down and brake when told.", kWarning);
    // Hints lie over the controls: they must not take the driver's touches.
    for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true)) g->SetRaycastTarget(false);
    for (GameObject* g : {hints->reverse, hints->horn, hints->brake, hints->cam, hints->turn, hints->WarningText, signal}) {
        g->SetActive(false);
    }
    return hints;
}

}  // namespace game
