/*
 * Builds a mini-level's screen on two canvases: the HUD with its top bar, boost button and hints,
 * and the pause, result and crash cards, which are created hidden. BuildMiniHud puts an
 * InGameManager on the HUD's root, and the builders store what the game needs later in its fields.
 * Clicks go the other way, by name, into InGameManager or the script on a card. The board has to
 * exist first, because the hint hands take its signals and switches as targets.
 */
#include "scenes/minigame/MiniHud.h"

#include <string>

#include "minigame/InGameManager.h"
#include "minigame/LevelCompleteScript.h"
#include "minigame/LevelFailScript.h"
#include "minigame/MiniTutorial.h"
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
#include "platform/ui/FollowWorldPoint.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "core/SceneIds.h"
#include "scenes/kit/Hud.h"
#include "scenes/minigame/MiniBoard.h"
#include "scenes/kit/Pictures.h"
#include "minigame/MiniLevelData.h"

namespace game {

using namespace engine;
namespace Colours = kit::Colours;

namespace {

const Vec4 kNote{1.0f, 0.97f, 0.82f, 0.96f};
/// A hint note: two lines of text at the least readable size.
const Vec2 kNoteSize{760.0f, 76.0f};
/// A card's buttons stand in rows from its foot.
constexpr float RowY(int row) { return 24.0f + (kit::kButtonHeight + 12.0f) * static_cast<float>(row); }
const Vec4 kGold{1.0f, 0.80f, 0.15f, 1.0f};

/// A paper note of hint text.
GameObject* Note(Scene& scene, const std::string& name, GameObject* parent, const RectLayout& layout, const std::string& text) {
    Image* note = UiFactory::CreatePanel(scene, name, parent, layout, kNote, 16);
    note->SetRaycastTarget(false);
    Text* t = UiFactory::CreateText(scene, name + "Text", &note->GetGameObject(), RectLayout::Fill(10.0f), text,
                                    kit::kMinTextSize, Colours::kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
    t->SetRaycastTarget(false);
    return &note->GetGameObject();
}

/// A hand that points down at `local` on `target` from above, its tip `gap`
/// canvas units over the point, wherever the point is on the screen.
FollowWorldPoint* HandAt(Scene& scene, const std::string& name, GameObject* parent, GameObject* target, const Vec3& local,
                         const Vec4& colour, float gap) {
    // The anchor is the canvas's lower left corner and the pivot the middle of the top edge, which
    // is the tip of the upward picture; FollowWorldPoint is then left to place that tip.
    Image* arrow = UiFactory::CreateImage(scene, name, parent,
                                          RectLayout::Anchored(Vec2(0.0f), Vec2(0.0f), Vec2(64.0f, 84.0f), Vec2(0.5f, 1.0f)),
                                          colour, kit::ArrowPicture());
    arrow->SetRaycastTarget(false);
    // Turned about its tip, the arrow hangs above it.
    arrow->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 180.0f));
    auto* follow = arrow->GetGameObject().AddComponent<FollowWorldPoint>();
    follow->target = target;
    follow->local = local;
    follow->offset = Vec2(0.0f, gap);
    return follow;
}

/// The first mini-level's notes and hands, and the tutorial that shows them.
MiniTutorial* BuildTutorial(Scene& scene, GameObject* root, InGameManager& hud, const MiniLevelData& level,
                            const MiniBoardBuild& board) {
    hud.Help4 = Note(scene, "Help4", root, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(20.0f, 16.0f), kNoteSize),
                     "Bring every train to the finish flag without a crash");
    // The notes of the hints share one place above it; one shows at a time.
    const RectLayout noteAt = RectLayout::Anchored(Anchor::kBottomLeft, Vec2(20.0f, 28.0f + kNoteSize.y), kNoteSize);
    // Help4 ends at 16 + 76 = 92 and these notes start at 28 + 76 = 104, which leaves 12 units
    // between them. Help4 stays visible, while the hints start hidden and empty.
    hud.Help1 = Note(scene, "Help1", root, noteAt, "");
    hud.Help2 = Note(scene, "Help2", root, noteAt, "");
    // A board without signals or switches gives a null target, since front() on an empty list is
    // undefined.
    GameObject* firstSignal = board.signals.empty() ? nullptr : &board.signals.front()->GetGameObject();
    GameObject* firstSwitch = board.switches.empty() ? nullptr : &board.switches.front()->GetGameObject();
    FollowWorldPoint* signalHand = HandAt(scene, "HelpArrow", root, firstSignal, Vec3(0.0f, 2.0f, 0.0f),
                                          Vec4(1.0f, 0.55f, 0.1f, 1.0f), 34.0f);
    FollowWorldPoint* switchHand = HandAt(scene, "HelpArrow1", root, firstSwitch, Vec3(0.0f, 0.3f, 0.0f),
                                          Vec4(0.2f, 0.6f, 1.0f, 1.0f), 30.0f);
    hud.HelpArrow = &signalHand->GetGameObject();
    hud.HelpArrow1 = &switchHand->GetGameObject();
    // The loop reads the HUD's fields, so it has to follow the assignments above; a field still
    // unset here would be null and break the call.
    for (GameObject* hidden : {hud.Help1.Get(), hud.Help2.Get(), hud.HelpArrow.Get(), hud.HelpArrow1.Get()}) {
        hidden->SetActive(false);
    }
    auto* tutorial = scene.CreateObject("Tutorial")->AddComponent<MiniTutorial>();
    tutorial->hud = &hud;
    tutorial->signalHand = signalHand;
    tutorial->signalNote = hud.Help1;
    tutorial->switchHand = switchHand;
    tutorial->switchNote = hud.Help2;
    tutorial->SetLevel(level, board.switches, board.signals);
    return tutorial;
}

// Adds the hint pictures a level calls for and returns its tutorial, or null. A level flagged as
// tutorial gets the full set; otherwise level 3 gets one note and one hand, which start visible.
// The signal hint does not depend on that choice but on the board having a hint.
MiniTutorial* BuildHintPictures(Scene& scene, GameObject* root, InGameManager& hud, const MiniLevelData& level,
                                const MiniBoardBuild& board) {
    GameObject* firstSignal = board.signals.empty() ? nullptr : &board.signals.front()->GetGameObject();
    MiniTutorial* tutorial = nullptr;
    if (level.tutorial) {
        tutorial = BuildTutorial(scene, root, hud, level, board);
    } else if (level.level == 3) {
        hud.Help3 = Note(scene, "Help3", root, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(20.0f, 16.0f), kNoteSize),
                         "Hold a train at a red signal until the crossing is clear");
        hud.HelpArrow = &HandAt(scene, "HelpArrow", root, firstSignal, Vec3(0.0f, 2.0f, 0.0f), Vec4(1.0f, 0.55f, 0.1f, 1.0f), 34.0f)
                             ->GetGameObject();
    }
    // Comes after the tutorial because it reads hud.Help1, which BuildTutorial fills; on a level
    // without a tutorial that field is still unset here.
    if (board.hint != nullptr) {
        // The bubble is a rectangle over the whole canvas that groups the note and the arrow, so
        // switching this one object on or off shows or hides both.
        GameObject* bubble = &UiFactory::CreateRect(scene, "GreenButton", root, RectLayout::Fill())->GetGameObject();
        // The arrow hangs over the lamp, its tip just above it; the note beside it.
        GameObject* note = Note(scene, "GreenButtonNote", bubble,
                                RectLayout::Anchored(Vec2(0.0f), Vec2(0.0f), Vec2(420.0f, 64.0f), Vec2(0.0f, 0.5f)),
                                "Tap the signal: make it red!");
        auto* beside = note->AddComponent<FollowWorldPoint>();
        beside->target = firstSignal;
        beside->local = Vec3(0.0f, 2.0f, 0.0f);
        // Lines the note up with the arrow below: its tip is 44 above the point and it is 84 tall,
        // so its middle is at 44 + 42 = 86, the height given to the note's middle. Half the
        // arrow's width is 32, so starting at 48 leaves 16 units between them.
        beside->offset = Vec2(48.0f, 86.0f);
        HandAt(scene, "GreenButtonArrow", bubble, firstSignal, Vec3(0.0f, 2.0f, 0.0f), Colours::kRed, 44.0f);
        bubble->SetActive(false);
        board.hint->greenButton = bubble;
        board.hint->help1 = hud.Help1.Get();
        if (!board.signals.empty()) board.hint->signal = board.signals.front();
    }
    return tutorial;
}

/// A "MORE GAMES" button is shown only while the configuration has a
/// cross-promotion to open; returns whether it is shown.
bool MoreGames(Button* button, const InGameManager& hud) {
    // The result and crash cards use the returned value to centre the button beside this one; the
    // pause card has already sized itself by the same question and ignores it.
    const bool shown = hud.HasCrossPromotion();
    // The label may shrink because MORE GAMES has to fit the 210 wide button of the result and
    // crash cards as well as the 380 wide one of the pause card.
    if (Text* label = button->GetGameObject().GetComponentInChildren<Text>()) label->SetShrinkToFit(true);
    button->GetGameObject().SetActive(shown);
    return shown;
}

// PauseScreenScript sits on the card's shade and receives the clicks by button name. The other
// buttons' rows shift up by one when there is a promotion, which frees row 0 for it.
void BuildPausePanel(Scene& scene, GameObject* canvas, InGameManager& hud) {
    // The card makes room for MORE GAMES only when there is a promotion to open.
    const int more = hud.HasCrossPromotion() ? 1 : 0;
    // RowY(n) is the height of n rows with the gap above them, and 96 more is left for the title.
    // With a promotion the rows are 0 MORE GAMES, 1 Retry and Home, 2 Resume, and the card is
    // RowY(3) + 96 high; without one it is RowY(2) + 96.
    const kit::Card card = kit::MakeCard(scene, canvas, "Pause", "Paused", Colours::kBlue,
                                         Vec2(560.0f, RowY(2 + more) + 96.0f));
    auto* script = card.shade->AddComponent<PauseScreenScript>();
    auto click = [script](const std::string& name) { script->OnButtonClick(name); };
    const float h = kit::kButtonHeight;
    kit::CardButton(scene, card.panel, "Resume", "RESUME", Vec2(0.0f, RowY(1 + more)), Vec2(380.0f, h), Colours::kGreen,
                    click, script);
    // Two 186 wide buttons at -97 and 97 reach from -190 to 190, the width of Resume above, with 8
    // units between them.
    kit::CardButton(scene, card.panel, "Retry", "RETRY", Vec2(-97.0f, RowY(more)), Vec2(186.0f, h), Colours::kAmber, click,
                    script);
    kit::CardButton(scene, card.panel, "Home", "HOME", Vec2(97.0f, RowY(more)), Vec2(186.0f, h), Colours::kSlate, click,
                    script);
    MoreGames(kit::CardButton(scene, card.panel, "MgBtn", "MORE GAMES", Vec2(0.0f, RowY(0)), Vec2(380.0f, h),
                              Colours::kPurple, click, script),
              hud);
    card.shade->SetActive(false);
    hud.Pause = card.shade;
}

// LevelCompleteScript receives the mini-levels' three-star times, the three gold stars and the
// three value texts; nothing here decides which stars are earned.
void BuildCompletePanel(Scene& scene, GameObject* canvas, InGameManager& hud, const std::vector<float>& levelTimes) {
    const kit::Card card = kit::MakeCard(scene, canvas, "LevelComplete", "Level Complete!", Colours::kGreen,
                                         Vec2(620.0f, 384.0f + RowY(2) - 12.0f));
    auto* script = card.shade->AddComponent<LevelCompleteScript>();
    script->LevelTime = levelTimes;
    const char* names[3] = {"Star1", "Star2", "Star3"};
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 120.0f;
        const float y = i == 1 ? -150.0f : -168.0f;
        const float size = i == 1 ? 118.0f : 98.0f;
        const RectLayout at = RectLayout::Anchored(Anchor::kTop, Vec2(x, y), Vec2(size, size), Vec2(0.5f, 0.5f));
        // The grey slot has the same layout as the gold star created after it, so a star that is
        // switched off leaves its slot visible.
        UiFactory::CreateImage(scene, std::string(names[i]) + "Slot", card.panel, at, Vec4(0.78f, 0.78f, 0.76f, 1.0f),
                               kit::StarPicture())
            ->SetRaycastTarget(false);
        Image* star = UiFactory::CreateImage(scene, names[i], card.panel, at, kGold, kit::StarPicture());
        star->SetRaycastTarget(false);
        (i == 0 ? script->Star1 : i == 1 ? script->Star2 : script->Star3) = &star->GetGameObject();
    }
    script->TimerTxt = kit::CardRow(scene, card.panel, "Time", "TimerTxt", -250.0f);
    script->TrainsTxt = kit::CardRow(scene, card.panel, "Trains", "TrainsTxt", -298.0f);
    script->LevelBonusTxt = kit::CardRow(scene, card.panel, "Bonus", "LevelBonusTxt", -346.0f);
    auto click = [script](const std::string& name) { script->OnButtonClick(name); };
    const float h = kit::kButtonHeight;
    kit::CardButton(scene, card.panel, "Next", "NEXT", Vec2(0.0f, RowY(1)), Vec2(380.0f, h), Colours::kGreen, click, script);
    // HOME here leads to the garage, and says so.
    Button* home = kit::CardButton(scene, card.panel, "Home", "GARAGE", Vec2(-112.0f, RowY(0)), Vec2(210.0f, h),
                                   Colours::kSlate, click, script);
    if (!MoreGames(kit::CardButton(scene, card.panel, "MgBtn", "MORE GAMES", Vec2(112.0f, RowY(0)), Vec2(210.0f, h),
                                   Colours::kPurple, click, script),
                   hud)) {
        // With MORE GAMES hidden, the garage button moves from -112 to the middle of row 0;
        // otherwise the two reach from -217 to 217 with 14 units between them.
        home->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0.0f, RowY(0)));
    }
    card.shade->SetActive(false);
    hud.LevelComplete = card.shade;
}

// Built like the result card, with the same two button rows and the same centring of Home, but
// with LevelFailScript and a fixed message in place of stars and values.
void BuildFailPanel(Scene& scene, GameObject* canvas, InGameManager& hud) {
    // The message is 80 tall around -150, so it ends at -190, and 206 leaves 16 units between it
    // and the top edge of the Retry row.
    const kit::Card card = kit::MakeCard(scene, canvas, "LevelFail", "Crash!", Colours::kRed, Vec2(560.0f, 206.0f + RowY(2) - 12.0f));
    auto* script = card.shade->AddComponent<LevelFailScript>();
    UiFactory::CreateText(scene, "FailText", card.panel,
                          RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -150.0f), Vec2(480.0f, 80.0f), Vec2(0.5f, 0.5f)),
                          "The trains crashed.\nStop them in time with the signals!", 26.0f, Colours::kInk)
        ->SetRaycastTarget(false);
    auto click = [script](const std::string& name) { script->OnButtonClick(name); };
    const float h = kit::kButtonHeight;
    kit::CardButton(scene, card.panel, "Retry", "RETRY", Vec2(0.0f, RowY(1)), Vec2(380.0f, h), Colours::kAmber, click, script);
    Button* home = kit::CardButton(scene, card.panel, "Home", "HOME", Vec2(-112.0f, RowY(0)), Vec2(210.0f, h),
                                   Colours::kSlate, click, script);
    if (!MoreGames(kit::CardButton(scene, card.panel, "MgBtn", "MORE GAMES", Vec2(112.0f, RowY(0)), Vec2(210.0f, h),
                                   Colours::kPurple, click, script),
                   hud)) {
        home->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0.0f, RowY(0)));
    }
    card.shade->SetActive(false);
    hud.LevelFail = card.shade;
}

// Backgrounds are made before the texts that lie on them and take no taps. The level, clock and
// count texts go into the HUD's fields, while the Trains caption is fixed and is not kept.
void BuildTopBar(Scene& scene, GameObject* root, InGameManager& hud) {
    Button* pause = UiFactory::CreateButton(scene, "Pause", root,
                                            RectLayout::Anchored(Anchor::kTopLeft, Vec2(24.0f, -16.0f), Vec2(kit::kButtonHeight)),
                                            "II", kit::Style(Colours::kSlate, 34.0f));
    // The handler holds hud by reference, which works because that component lives on the canvas
    // object this button belongs to.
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
    // Measured from the right edge, the panel covers 24 to 274, the count 34 to 144 and the
    // caption 150 to 274, so 6 units separate the caption from the number.
    kit::Label(scene, "TrainsCaption", root, RectLayout::Anchored(Anchor::kTopRight, Vec2(-150.0f, -20.0f), Vec2(124.0f, 76.0f)),
               "Trains", 26.0f, TextAnchor::MiddleRight, FontStyle::Regular);
    hud.TrainsTxt = kit::Label(scene, "TrainsTxt", root,
                               RectLayout::Anchored(Anchor::kTopRight, Vec2(-34.0f, -20.0f), Vec2(110.0f, 76.0f)), "0/0", 40.0f);
}

}  // namespace

// The manager is created before the builders that store into it. The returned tutorial is null for
// a level without one, so a caller has to check it.
MiniHudBuild BuildMiniHud(Scene& scene, const MiniLevelData& level, const MiniBoardBuild& board,
                          const std::vector<float>& levelTimes) {
    // The panels' canvas comes first, so that while a panel is up its texts are
    // the first active objects of their names; it draws over the HUD.
    Canvas* panels = UiFactory::CreateCanvas(scene, "PanelCanvas", 10);
    Canvas* canvas = UiFactory::CreateCanvas(scene, "HudCanvas", 0);
    GameObject* root = &canvas->GetGameObject();
    auto* hud = root->AddComponent<InGameManager>();
    // Set before the cards are built, since they ask HasCrossPromotion while laying out their
    // buttons. The link is looked up at each call and is an empty string when there is none, but
    // the cards keep the layout decided during this build.
    hud->crossPromoLink = [] { return ReadXML::crossPromoLink.value_or(std::string()); };
    BuildTopBar(scene, root, *hud);
    // A held button sends two names, one on press and one on release, so the manager learns when
    // boosting ends.
    kit::HoldButton(
        scene, "Boost", root, RectLayout::Anchored(Anchor::kBottomRight, Vec2(-30.0f, 30.0f), Vec2(210.0f, 110.0f)), "BOOST >>",
        Colours::kOrange, [hud] { hud->OnButtonClick("BoostPressed"); }, [hud] { hud->OnButtonClick("BoostReleased"); }, hud);
    MiniTutorial* tutorial = BuildHintPictures(scene, root, *hud, level, board);
    GameObject* panelRoot = &panels->GetGameObject();
    BuildPausePanel(scene, panelRoot, *hud);
    BuildCompletePanel(scene, panelRoot, *hud, levelTimes);
    BuildFailPanel(scene, panelRoot, *hud);
    return MiniHudBuild{hud, tutorial};
}

}  // namespace game
