#include "scenes/minigame/MiniHud.h"

#include <string>

#include "minigame/InGameManager.h"
#include "minigame/LevelCompleteScript.h"
#include "minigame/LevelFailScript.h"
#include "minigame/PauseScreenScript.h"
#include "minigame/SignalHelpManager.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "minigame/SwithchManager.h"
#include "online/ReadXML.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "core/SceneIds.h"
#include "scenes/kit/Hud.h"
#include "scenes/minigame/MiniBoard.h"
#include "scenes/minigame/MiniIcons.h"
#include "minigame/MiniLevelData.h"

namespace game {

using namespace engine;
namespace Colours = kit::Colours;

namespace {

const Vec4 kNote{1.0f, 0.97f, 0.82f, 0.96f};
const Vec4 kGold{1.0f, 0.80f, 0.15f, 1.0f};
const Vec2 kReference{1280.0f, 720.0f};

/// Where a world point appears on the reference canvas (bottom-left origin).
Vec2 OnCanvas(Scene& scene, const Vec3& world) {
    // The scene is still being built: its camera is not running yet.
    GameObject* object = scene.FindIncludingInactive(ObjectNames::kMainCamera);
    const Camera* camera = object != nullptr ? object->GetComponent<Camera>() : nullptr;
    if (camera == nullptr) return kReference * 0.5f;
    const Vec3 p = camera->WorldToScreenPoint(world, kReference);
    return Vec2(p.x, p.y);
}

/// A paper note of hint text.
GameObject* Note(Scene& scene, const std::string& name, GameObject* parent, const RectLayout& layout, const std::string& text) {
    Image* note = UiFactory::CreatePanel(scene, name, parent, layout, kNote, 16);
    note->SetRaycastTarget(false);
    Text* t = UiFactory::CreateText(scene, name + "Text", &note->GetGameObject(), RectLayout::Fill(10.0f), text, 24.0f,
                                    Colours::kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
    t->SetRaycastTarget(false);
    return &note->GetGameObject();
}

/// An arrow whose tip points at `target` (canvas units), coming from below.
GameObject* ArrowAt(Scene& scene, const std::string& name, GameObject* parent, Vec2 target, const Vec4& colour) {
    Image* arrow = UiFactory::CreateImage(scene, name, parent,
                                          RectLayout::Anchored(Vec2(0.0f), target, Vec2(64.0f, 84.0f), Vec2(0.5f, 1.0f)),
                                          colour, MiniIcons::Arrow());
    arrow->SetRaycastTarget(false);
    return &arrow->GetGameObject();
}

void BuildHintPictures(Scene& scene, GameObject* root, InGameManager& hud, const MiniLevelData& level,
                       const MiniBoardBuild& board) {
    // The first signal's lamp, on the canvas.
    const Vec3 lamp(0.0f, 2.0f, 0.0f);
    const Vec2 signalAt = board.signals.empty() ? kReference * 0.5f
                                                : OnCanvas(scene, board.signals.front()->GetTransform().Position() + lamp);
    if (level.level == 1) {
        hud.Help1 = Note(scene, "Help1", root, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(20.0f, 140.0f), Vec2(560.0f, 56.0f)),
                         "Tap a signal: red stops the trains, green lets them go");
        hud.Help2 = Note(scene, "Help2", root, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(20.0f, 78.0f), Vec2(560.0f, 56.0f)),
                         "Tap a switch to send the trains the other way");
        hud.Help4 = Note(scene, "Help4", root, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(20.0f, 16.0f), Vec2(560.0f, 56.0f)),
                         "Bring every train to the finish flag without a crash");
        hud.HelpArrow = ArrowAt(scene, "HelpArrow", root, signalAt - Vec2(0.0f, 60.0f), Vec4(1.0f, 0.55f, 0.1f, 1.0f));
        const Vec2 switchAt = board.switches.empty() ? signalAt : OnCanvas(scene, board.switches.front()->GetTransform().Position());
        hud.HelpArrow1 = ArrowAt(scene, "HelpArrow1", root, switchAt - Vec2(0.0f, 26.0f), Vec4(0.2f, 0.6f, 1.0f, 1.0f));
    } else if (level.level == 3) {
        hud.Help3 = Note(scene, "Help3", root, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(20.0f, 16.0f), Vec2(600.0f, 56.0f)),
                         "Hold a train at a red signal until the crossing is clear");
        hud.HelpArrow = ArrowAt(scene, "HelpArrow", root, signalAt - Vec2(0.0f, 60.0f), Vec4(1.0f, 0.55f, 0.1f, 1.0f));
    }
    if (board.hint != nullptr) {
        GameObject* bubble = &UiFactory::CreateRect(scene, "GreenButton", root, RectLayout::Fill())->GetGameObject();
        // The arrow hangs over the lamp, its tip just above it; the note beside it.
        const Vec2 beside = signalAt + Vec2(48.0f, 86.0f);
        Note(scene, "GreenButtonNote", bubble, RectLayout::Anchored(Vec2(0.0f), beside, Vec2(340.0f, 64.0f), Vec2(0.0f, 0.5f)),
             "Tap the signal: make it red!");
        Image* arrow = UiFactory::CreateImage(scene, "GreenButtonArrow", bubble,
                                              RectLayout::Anchored(Vec2(0.0f), signalAt + Vec2(0.0f, 128.0f),
                                                                   Vec2(64.0f, 84.0f), Vec2(0.5f, 0.0f)),
                                              Colours::kRed, MiniIcons::Arrow());
        arrow->SetRaycastTarget(false);
        arrow->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 180.0f));
        bubble->SetActive(false);
        board.hint->greenButton = bubble;
        board.hint->help1 = hud.Help1.Get();
    }
}

/// A "MORE GAMES" button is shown only while the configuration has a
/// cross-promotion to open; returns whether it is shown.
bool MoreGames(Button* button, const InGameManager& hud) {
    const bool shown = hud.HasCrossPromotion();
    if (Text* label = button->GetGameObject().GetComponentInChildren<Text>()) label->SetShrinkToFit(true);
    button->GetGameObject().SetActive(shown);
    return shown;
}

void BuildPausePanel(Scene& scene, GameObject* canvas, InGameManager& hud) {
    // The card makes room for MORE GAMES only when there is a promotion to open.
    const float more = hud.HasCrossPromotion() ? 100.0f : 0.0f;
    const kit::Card card = kit::MakeCard(scene, canvas, "Pause", "Paused", Colours::kBlue, Vec2(560.0f, 330.0f + more));
    auto* script = card.shade->AddComponent<PauseScreenScript>();
    auto click = [script](const std::string& name) { script->OnButtonClick(name); };
    kit::CardButton(scene, card.panel, "Resume", "RESUME", Vec2(0.0f, 130.0f + more), Vec2(360.0f, 84.0f), Colours::kGreen,
                    click, script);
    kit::CardButton(scene, card.panel, "Retry", "RETRY", Vec2(-95.0f, 30.0f + more), Vec2(170.0f, 80.0f), Colours::kAmber,
                    click, script);
    kit::CardButton(scene, card.panel, "Home", "HOME", Vec2(95.0f, 30.0f + more), Vec2(170.0f, 80.0f), Colours::kSlate, click,
                    script);
    MoreGames(kit::CardButton(scene, card.panel, "MgBtn", "MORE GAMES", Vec2(0.0f, 30.0f), Vec2(360.0f, 76.0f),
                              Colours::kPurple, click, script),
              hud);
    card.shade->SetActive(false);
    hud.Pause = card.shade;
}

void BuildCompletePanel(Scene& scene, GameObject* canvas, InGameManager& hud, const std::vector<float>& levelTimes) {
    const kit::Card card = kit::MakeCard(scene, canvas, "LevelComplete", "Level Complete!", Colours::kGreen, Vec2(620.0f, 560.0f));
    auto* script = card.shade->AddComponent<LevelCompleteScript>();
    script->LevelTime = levelTimes;
    const char* names[3] = {"Star1", "Star2", "Star3"};
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 120.0f;
        const float y = i == 1 ? -150.0f : -168.0f;
        const float size = i == 1 ? 118.0f : 98.0f;
        const RectLayout at = RectLayout::Anchored(Anchor::kTop, Vec2(x, y), Vec2(size, size), Vec2(0.5f, 0.5f));
        UiFactory::CreateImage(scene, std::string(names[i]) + "Slot", card.panel, at, Vec4(0.78f, 0.78f, 0.76f, 1.0f),
                               MiniIcons::Star())
            ->SetRaycastTarget(false);
        Image* star = UiFactory::CreateImage(scene, names[i], card.panel, at, kGold, MiniIcons::Star());
        star->SetRaycastTarget(false);
        (i == 0 ? script->Star1 : i == 1 ? script->Star2 : script->Star3) = &star->GetGameObject();
    }
    script->TimerTxt = kit::CardRow(scene, card.panel, "Time", "TimerTxt", -250.0f);
    script->TrainsTxt = kit::CardRow(scene, card.panel, "Trains", "TrainsTxt", -298.0f);
    script->LevelBonusTxt = kit::CardRow(scene, card.panel, "Bonus", "LevelBonusTxt", -346.0f);
    auto click = [script](const std::string& name) { script->OnButtonClick(name); };
    kit::CardButton(scene, card.panel, "Next", "NEXT", Vec2(0.0f, 110.0f), Vec2(360.0f, 84.0f), Colours::kGreen, click, script);
    // HOME here leads to the garage, and says so.
    Button* home = kit::CardButton(scene, card.panel, "Home", "GARAGE", Vec2(-100.0f, 24.0f), Vec2(180.0f, 72.0f),
                                   Colours::kSlate, click, script);
    if (!MoreGames(kit::CardButton(scene, card.panel, "MgBtn", "MORE GAMES", Vec2(100.0f, 24.0f), Vec2(180.0f, 72.0f),
                                   Colours::kPurple, click, script),
                   hud)) {
        home->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0.0f, 24.0f));
    }
    card.shade->SetActive(false);
    hud.LevelComplete = card.shade;
}

void BuildFailPanel(Scene& scene, GameObject* canvas, InGameManager& hud) {
    const kit::Card card = kit::MakeCard(scene, canvas, "LevelFail", "Crash!", Colours::kRed, Vec2(560.0f, 420.0f));
    auto* script = card.shade->AddComponent<LevelFailScript>();
    UiFactory::CreateText(scene, "FailText", card.panel,
                          RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -150.0f), Vec2(480.0f, 80.0f), Vec2(0.5f, 0.5f)),
                          "The trains crashed.\nStop them in time with the signals!", 26.0f, Colours::kInk)
        ->SetRaycastTarget(false);
    auto click = [script](const std::string& name) { script->OnButtonClick(name); };
    kit::CardButton(scene, card.panel, "Retry", "RETRY", Vec2(0.0f, 120.0f), Vec2(360.0f, 84.0f), Colours::kAmber, click, script);
    Button* home = kit::CardButton(scene, card.panel, "Home", "HOME", Vec2(-95.0f, 24.0f), Vec2(170.0f, 76.0f),
                                   Colours::kSlate, click, script);
    if (!MoreGames(kit::CardButton(scene, card.panel, "MgBtn", "MORE GAMES", Vec2(95.0f, 24.0f), Vec2(170.0f, 76.0f),
                                   Colours::kPurple, click, script),
                   hud)) {
        home->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0.0f, 24.0f));
    }
    card.shade->SetActive(false);
    hud.LevelFail = card.shade;
}

void BuildTopBar(Scene& scene, GameObject* root, InGameManager& hud) {
    Button* pause = UiFactory::CreateButton(scene, "Pause", root,
                                            RectLayout::Anchored(Anchor::kTopLeft, Vec2(24.0f, -20.0f), Vec2(96.0f, 84.0f)),
                                            "II", kit::Style(Colours::kSlate, 34.0f));
    pause->BindClick([&hud](const std::string& s) { hud.OnButtonClick(s); }, "Pause", &hud);
    UiFactory::CreatePanel(scene, "LevelPanel", root,
                           RectLayout::Anchored(Anchor::kTopLeft, Vec2(134.0f, -28.0f), Vec2(210.0f, 68.0f)), Colours::kPanel, 20)
        ->SetRaycastTarget(false);
    hud.LevelCounterTxt = kit::Label(scene, "LevelCounterTxt", root,
                                     RectLayout::Anchored(Anchor::kTopLeft, Vec2(134.0f, -28.0f), Vec2(210.0f, 68.0f)), "", 32.0f);
    UiFactory::CreatePanel(scene, "TimerPanel", root,
                           RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -20.0f), Vec2(220.0f, 76.0f)), Colours::kPanel, 22)
        ->SetRaycastTarget(false);
    hud.TimerTxt = kit::Label(scene, "TimerTxt", root, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -20.0f), Vec2(220.0f, 76.0f)),
                              "00:00", 44.0f);
    UiFactory::CreatePanel(scene, "TrainsPanel", root,
                           RectLayout::Anchored(Anchor::kTopRight, Vec2(-24.0f, -20.0f), Vec2(250.0f, 76.0f)), Colours::kPanel, 22)
        ->SetRaycastTarget(false);
    kit::Label(scene, "TrainsCaption", root, RectLayout::Anchored(Anchor::kTopRight, Vec2(-150.0f, -20.0f), Vec2(124.0f, 76.0f)),
               "Trains", 26.0f, TextAnchor::MiddleRight, FontStyle::Regular);
    hud.TrainsTxt = kit::Label(scene, "TrainsTxt", root,
                               RectLayout::Anchored(Anchor::kTopRight, Vec2(-34.0f, -20.0f), Vec2(110.0f, 76.0f)), "0/0", 40.0f);
}

}  // namespace

InGameManager* BuildMiniHud(Scene& scene, const MiniLevelData& level, const MiniBoardBuild& board,
                            const std::vector<float>& levelTimes) {
    // The panels' canvas comes first, so that while a panel is up its texts are
    // the first active objects of their names; it draws over the HUD.
    Canvas* panels = UiFactory::CreateCanvas(scene, "PanelCanvas", 10);
    Canvas* canvas = UiFactory::CreateCanvas(scene, "HudCanvas", 0);
    GameObject* root = &canvas->GetGameObject();
    auto* hud = root->AddComponent<InGameManager>();
    hud->crossPromoLink = [] { return ReadXML::crossPromoLink.value_or(std::string()); };
    BuildTopBar(scene, root, *hud);
    kit::HoldButton(
        scene, "Boost", root, RectLayout::Anchored(Anchor::kBottomRight, Vec2(-30.0f, 30.0f), Vec2(210.0f, 110.0f)), "BOOST >>",
        Colours::kOrange, [hud] { hud->OnButtonClick("BoostPressed"); }, [hud] { hud->OnButtonClick("BoostReleased"); }, hud);
    BuildHintPictures(scene, root, *hud, level, board);
    GameObject* panelRoot = &panels->GetGameObject();
    BuildPausePanel(scene, panelRoot, *hud);
    BuildCompletePanel(scene, panelRoot, *hud, levelTimes);
    BuildFailPanel(scene, panelRoot, *hud);
    return hud;
}

}  // namespace game
