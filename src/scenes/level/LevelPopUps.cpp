#include "scenes/level/LevelPopUps.h"

#include <string>

#include "level/LevelResult.h"
#include "level/SoundButton.h"
#include "level/TrainController.h"
#include "meta/FadeEffectHandler.h"
#include "meta/ScaleEffectHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiShapes.h"
#include "scenes/kit/Hud.h"
#include "scenes/kit/Pictures.h"
#include "scenes/level/LevelIcons.h"

namespace game {

using namespace engine;

namespace {

using kit::MakeCard;
using namespace kit::Colours;

/// Seconds a pop-up card takes to grow in, and the wait after a failure before it does.
constexpr float kGrowSeconds = 0.35f;
constexpr float kFailDelay = 0.6f;

/// A card button that passes its name to the controller.
Button* CardButton(Scene& scene, GameObject* panel, const char* name, const char* label, Vec2 at, Vec2 size, Vec4 colour,
                   TrainController& c) {
    // The callback holds the controller by reference, so it must not run once the controller is
    // gone.
    return kit::CardButton(scene, panel, name, label, at, size, colour, [&c](const std::string& s) { c.OnClick(s); }, &c);
}

Text* Row(Scene& scene, GameObject* panel, const char* caption, const char* valueName, float y) {
    return kit::CardRow(scene, panel, caption, valueName, y);
}

/// A card's buttons: kit::kMinControlSize or more both ways, in rows from the
/// card's foot; its rows of figures go from the top, under the title band.
constexpr float kButton = 96.0f;
constexpr float kRowGap = 12.0f;
constexpr float kFoot = 24.0f;
constexpr float RowY(int row) { return kFoot + (kButton + kRowGap) * static_cast<float>(row); }
static_assert(kButton >= kit::kMinControlSize);

void BuildPause(Scene& scene, GameObject* canvas, TrainController& c) {
    // No growth here: the game freezes 0.1 s after the pause card shows, and with it every tween.
    kit::Card card = MakeCard(scene, canvas, "PausePopUp", "PAUSED", kBlue, Vec2(600.0f, 560.0f));
    c.PausePopUp = card.shade;
    // The keys (once a keyboard is used) at the foot, the buttons over them.
    const float keysHeight = 88.0f;
    const auto row = [keysHeight](int i) { return keysHeight + RowY(i); };
    const Vec2 wide(520.0f, kButton), half(254.0f, kButton);
    CardButton(scene, card.panel, "pResume", "RESUME", Vec2(0.0f, row(2)), wide, kGreen, c);
    CardButton(scene, card.panel, "pRestart", "RESTART", Vec2(-133.0f, row(1)), half, kOrange, c);
    CardButton(scene, card.panel, "pHome", "HOME", Vec2(133.0f, row(1)), half, kBlue, c);
    Button* sound = CardButton(scene, card.panel, "pSound", SoundButton::kOnText, Vec2(0.0f, row(0)), wide, kGrey, c);
    auto* mute = sound->GetGameObject().AddComponent<SoundButton>();
    mute->label = sound->GetGameObject().GetComponentInChildren<Text>(true);
    sound->OnClick().AddListener([mute] { mute->Toggle(); }, mute);
    Text* keys = UiFactory::CreateText(scene, "PauseKeys", card.panel,
                                       RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 16.0f), Vec2(560.0f, keysHeight),
                                                            Vec2(0.5f, 0.0f)),
                                       "W/S throttle  Space brake  H horn\nR gear  L light  C camera  Esc pause\n"
                                       "1/Q left  2 straight  3/E right",
                                       kit::kMinTextSize, kInk, TextAnchor::MiddleCenter, FontStyle::Regular);
    keys->SetWrap(false);
    keys->SetLineSpacing(0.95f);
    card.shade->SetActive(false);
}

/// The shade fades in and the card grows each time the pop-up shows; the shade is
/// light, so the arrival (passengers on the platform) or the crash stays in view
/// around the card; after a failure it comes a moment late.
void FadeAndGrow(const kit::Card& card, float delay) {
    auto* fade = card.shade->AddComponent<FadeEffectHandler>();
    fade->_fademode = FADETYPE::FadeIn;
    fade->fadeAmount = 0.3f;
    fade->fadeTime = 0.4f;
    fade->fadeDelay = delay;
    auto* grow = card.panel->AddComponent<ScaleEffectHandler>();
    grow->scaleTime = kGrowSeconds;
    grow->scaleDelay = delay;
}

/// `object` grows in `delay` seconds after its card shows.
void GrowIn(GameObject* object, float delay) {
    auto* grow = object->AddComponent<ScaleEffectHandler>();
    grow->scaleTime = 0.25f;
    grow->scaleDelay = delay;
}

/// A caption over a bold value, in one of three columns of a row `y` below the card's top.
Text* Cell(Scene& scene, GameObject* panel, const char* caption, const char* valueName, float x, float y) {
    UiFactory::CreateText(scene, std::string(valueName) + "Caption", panel,
                          RectLayout::Anchored(Anchor::kTop, Vec2(x, y), Vec2(190.0f, 30.0f), Vec2(0.5f, 0.5f)), caption,
                          26.0f, kInk, TextAnchor::MiddleCenter, FontStyle::Regular)
        ->SetWrap(false);
    Text* value = UiFactory::CreateText(scene, valueName, panel,
                                        RectLayout::Anchored(Anchor::kTop, Vec2(x, y - 32.0f), Vec2(190.0f, 36.0f),
                                                             Vec2(0.5f, 0.5f)),
                                        "0", 30.0f, kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
    value->SetWrap(false);
    return value;
}

/// The complete card: the stars earned, what the run bettered, and a line for
/// each thing scored (the level's result fills them: "LC_Star1" … "LC_Star3",
/// "LC_NewBest", "LC_Line1" … with their "LC_LineMark", "LC_LineSign" and
/// "LC_LineText"), each growing in after the card; the distance, the reward and
/// the coins; the buttons. It moves aside for the arrival (ArrivalView): it fits
/// half the narrowest canvas (1440 units) with a margin to the screen's edge.
void BuildComplete(Scene& scene, GameObject* canvas, TrainController& c) {
    constexpr float kWidth = 592.0f;
    constexpr float kFirstLine = -240.0f;
    constexpr float kLineStep = 33.0f;
    constexpr float kCells = kFirstLine - kLineStep * static_cast<float>(LevelResult::kLines) - 6.0f;
    kit::Card card = MakeCard(scene, canvas, "LC_PopUp", "LEVEL COMPLETE", kGreen, Vec2(kWidth, 124.0f - kCells + 60.0f));
    FadeAndGrow(card, 0.0f);
    for (int i = 0; i < 3; ++i) {
        Image* star = UiFactory::CreateImage(
            scene, "LC_Star" + std::to_string(i + 1), card.panel,
            RectLayout::Anchored(Anchor::kTop, Vec2(-104.0f + 104.0f * static_cast<float>(i), -142.0f), Vec2(84.0f, 84.0f),
                                 Vec2(0.5f, 0.5f)),
            Vec4(1.0f), kit::StarPicture());
        star->SetRaycastTarget(false);
        GrowIn(&star->GetGameObject(), kGrowSeconds + 0.2f * static_cast<float>(i));
    }
    Text* best = UiFactory::CreateText(scene, "LC_NewBest", card.panel,
                                       RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -204.0f), Vec2(kWidth - 24.0f, 36.0f),
                                                            Vec2(0.5f, 0.5f)),
                                       "", 28.0f, kGreen, TextAnchor::MiddleCenter, FontStyle::Bold);
    best->SetWrap(false);
    best->SetRaycastTarget(false);
    GrowIn(&best->GetGameObject(), kGrowSeconds + 0.6f);
    for (size_t i = 0; i < LevelResult::kLines; ++i) {
        GameObject* row = kit::Group(scene, "LC_Line" + std::to_string(i + 1), card.panel);
        row->GetComponent<RectTransform>()->SetLayout(RectLayout::Anchored(
            Anchor::kTop, Vec2(0.0f, kFirstLine - kLineStep * static_cast<float>(i)), Vec2(kWidth - 40.0f, 30.0f),
            Vec2(0.5f, 0.5f)));
        Image* mark = UiFactory::CreateImage(scene, "LC_LineMark", row,
                                             RectLayout::Anchored(Anchor::kLeft, Vec2(0.0f), Vec2(28.0f, 28.0f), Vec2(0.0f, 0.5f)),
                                             kGreen, UiShapes::Circle(64));
        mark->SetRaycastTarget(false);
        UiFactory::CreateImage(scene, "LC_LineSign", &mark->GetGameObject(), RectLayout::Fill(), Vec4(1.0f), LevelIcons::Tick())
            ->SetRaycastTarget(false);
        Text* text = UiFactory::CreateText(scene, "LC_LineText", row,
                                           RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 40.0f, 0.0f, 0.0f, 0.0f), "", 26.0f,
                                           kInk, TextAnchor::MiddleLeft, FontStyle::Regular);
        text->SetWrap(false);
        text->SetRaycastTarget(false);
        GrowIn(row, kGrowSeconds + 0.75f + 0.08f * static_cast<float>(i));
    }
    c.LC_PopUp = card.shade;
    c.LC_Distance = Cell(scene, card.panel, "Distance", "LC_Distance", -190.0f, kCells);
    c.LC_Score = Cell(scene, card.panel, "Reward", "LC_Score", 0.0f, kCells);
    c.LC_TotalScore = Cell(scene, card.panel, "Coins", "LC_TotalScore", 190.0f, kCells);
    CardButton(scene, card.panel, "LC_Home", "HOME", Vec2(-213.0f, 16.0f), Vec2(140.0f, 96.0f), kBlue, c);
    CardButton(scene, card.panel, "Next", "NEXT", Vec2(-63.0f, 16.0f), Vec2(140.0f, 96.0f), kGreen, c);
    CardButton(scene, card.panel, "Watch Video", "VIDEO +1000", Vec2(146.0f, 16.0f), Vec2(256.0f, 96.0f), kPurple, c);
    card.shade->SetActive(false);
}

void BuildFailed(Scene& scene, GameObject* canvas, TrainController& c) {
    // Under the title band: the failure's reason (two lines at most), then the figures; the buttons at the foot.
    constexpr float kFirstRow = -200.0f;
    constexpr float kRowStep = 52.0f;
    constexpr float kRowsFoot = -kFirstRow + 2.0f * kRowStep + 22.0f;
    kit::Card card = MakeCard(scene, canvas, "LF_PopUp", "LEVEL FAILED", kRed, Vec2(640.0f, kRowsFoot + 16.0f + RowY(2) - kRowGap));
    FadeAndGrow(card, kFailDelay);
    c.LF_PopUp = card.shade;
    c.LF_Distance = Row(scene, card.panel, "Distance", "LF_Distance", kFirstRow);
    c.LF_Score = Row(scene, card.panel, "Reward", "LF_Score", kFirstRow - kRowStep);
    c.LF_TotalScore = Row(scene, card.panel, "Coins", "LF_TotalScore", kFirstRow - 2.0f * kRowStep);
    c.LF_Reason = UiFactory::CreateText(scene, "LF_Reason", card.panel,
                                        RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -104.0f), Vec2(592.0f, 64.0f),
                                                             Vec2(0.5f, 1.0f)),
                                        "", kit::kMinTextSize, kRed, TextAnchor::MiddleCenter, FontStyle::Bold);
    c.LF_Reason->SetWrap(true);
    const Vec2 half(270.0f, kButton);
    CardButton(scene, card.panel, "Retry", "RETRY", Vec2(141.0f, RowY(1)), half, kOrange, c);
    CardButton(scene, card.panel, "LF_Home", "HOME", Vec2(-141.0f, RowY(1)), half, kBlue, c);
    CardButton(scene, card.panel, "Watch Video", "WATCH VIDEO  +1000", Vec2(0.0f, RowY(0)), Vec2(552.0f, kButton), kPurple, c);
    card.shade->SetActive(false);
}

}  // namespace

void BuildLevelPopUps(Scene& scene, GameObject* canvas, TrainController& controller) {
    BuildPause(scene, canvas, controller);
    BuildComplete(scene, canvas, controller);
    BuildFailed(scene, canvas, controller);
}

}  // namespace game
