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
#include "scenes/level/LevelLayout.h"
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

/// A card of the driver's card stack (CardStack places it).
GameObject* Card(engine::Scene& scene, const std::string& name, GameObject* parent, const std::string& title,
                 const std::string& advice, Vec4 colour = kHintPanel) {
    return DriverCard(scene, name, parent, title, advice, colour);
}

}  // namespace

GameObject* DriverCard(engine::Scene& scene, const std::string& name, GameObject* parent, const std::string& title,
                       const std::string& advice, Vec4 colour) {
    // Placed by the card stack; it starts in the first slot.
    engine::Image* card = UiFactory::CreatePanel(
        scene, name, parent,
        RectLayout::Anchored(engine::Anchor::kTopLeft, Vec2(LevelLayout::kMargin, -LevelLayout::kCardTop), LevelLayout::kCardSize),
        colour, 22);
    card->SetRaycastTarget(false);
    GameObject* g = &card->GetGameObject();
    engine::Text* t = UiFactory::CreateText(
        scene, name + "Title", g, RectLayout::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), 16.0f, -38.0f, 16.0f, 4.0f), title,
        LevelLayout::kText, Vec4(0.99f, 0.80f, 0.22f, 1.0f), engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    t->SetWrap(false);
    t->SetRaycastTarget(false);
    engine::Text* a = UiFactory::CreateText(
        scene, name + "Text", g, RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 16.0f, 4.0f, 16.0f, 38.0f), advice,
        LevelLayout::kText, Vec4(1.0f), engine::TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    a->SetShadow(true);
    a->SetWrap(true);
    a->SetRaycastTarget(false);
    return g;
}

HelpManager* BuildHintLayer(engine::Scene& scene, GameObject* canvas, bool panel, bool teaching) {
    if (canvas == nullptr) {
        // Over the level's controls; the guard hides it while a pop-up is open.
        engine::Canvas* own = UiFactory::CreateCanvas(scene, "HintCanvas", 5);
        own->SetReferenceResolution(LevelLayout::kReference);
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
    // Every card stands in the card stack of the left column (the level's CardStack places them).
    if (teaching) {
        hints->speed = Card(scene, "SpeedHint", root, "THROTTLE", "Push the throttle up to pull away.");
    }
    hints->reverse = Card(scene, "ReverseHint", root, "GEAR", "Change to reverse only when stopped.");
    hints->horn = Card(scene, "HornHint", root, "HORN", "Hold the horn to warn at crossings.");
    hints->brake = Card(scene, "BrakeHint", root, "BRAKE", "Hold the brake now to stop at the board.", kWarning);
    hints->cam = Card(scene, "CamHint", root, "CAMERA", "Tap CAMERA to change the view.");
    hints->turn = Card(scene, "TurnHint", root, "POINTS", "Choose the way before the junction.");
    // Not one of the hint layer's own hints: the level's signal watch shows it while a red signal is near.
    GameObject* signal = Card(scene, "SignalHint", root, "SIGNAL", "Red signal: stop and wait for green.", kWarning);
    hints->WarningText = Card(scene, "WarningText", root, "STATION", "Station ahead: slow down.", kWarning);
    // Hints lie over the controls: they must not take the driver's touches.
    for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true)) g->SetRaycastTarget(false);
    for (GameObject* g : {hints->reverse, hints->horn, hints->brake, hints->cam, hints->turn, hints->WarningText, signal}) {
        g->SetActive(false);
    }
    return hints;
}

}  // namespace game
