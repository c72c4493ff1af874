#include "scenes/level/LevelPopUps.h"

#include <string>

#include "level/SoundButton.h"
#include "level/ArrivalView.h"
#include "level/TrainController.h"
#include "meta/FadeEffectHandler.h"
#include "meta/ScaleEffectHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/kit/Hud.h"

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
    return kit::CardButton(scene, panel, name, label, at, size, colour, [&c](const std::string& s) { c.OnClick(s); }, &c);
}

Text* Row(Scene& scene, GameObject* panel, const char* caption, const char* valueName, float y) {
    return kit::CardRow(scene, panel, caption, valueName, y);
}

void BuildPause(Scene& scene, GameObject* canvas, TrainController& c) {
    // No growth here: the game freezes 0.1 s after the pause card shows, and with it every tween.
    // Buttons a finger high on the smallest phones (96 units).
    kit::Card card = MakeCard(scene, canvas, "PausePopUp", "PAUSED", kBlue, Vec2(560.0f, 660.0f));
    c.PausePopUp = card.shade;
    const Vec2 size(380.0f, 96.0f);
    CardButton(scene, card.panel, "pResume", "RESUME", Vec2(0.0f, 392.0f), size, kGreen, c);
    CardButton(scene, card.panel, "pRestart", "RESTART", Vec2(0.0f, 288.0f), size, kOrange, c);
    CardButton(scene, card.panel, "pHome", "HOME", Vec2(0.0f, 184.0f), size, kBlue, c);
    Button* sound = CardButton(scene, card.panel, "pSound", SoundButton::kOnText, Vec2(0.0f, 80.0f), size, kGrey, c);
    auto* mute = sound->GetGameObject().AddComponent<SoundButton>();
    mute->label = sound->GetGameObject().GetComponentInChildren<Text>(true);
    sound->OnClick().AddListener([mute] { mute->Toggle(); }, mute);
    Text* keys = UiFactory::CreateText(scene, "PauseKeys", card.panel,
                                       RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 18.0f), Vec2(520.0f, 56.0f),
                                                            Vec2(0.5f, 0.0f)),
                                       "W/S throttle, Space brake, H horn, R gear, L light,\nC camera, 1/Q 2 3/E points, Esc pause", 19.0f,
                                       kInk, TextAnchor::MiddleCenter, FontStyle::Regular);
    keys->SetWrap(false);
    card.shade->SetActive(false);
}

void BuildOutcome(Scene& scene, GameObject* canvas, TrainController& c, bool complete) {
    // The complete card moves aside for the arrival (ArrivalView): it fits half the
    // narrowest canvas with a margin to the screen's edge.
    kit::Card card = MakeCard(scene, canvas, complete ? "LC_PopUp" : "LF_PopUp", complete ? "LEVEL COMPLETE" : "LEVEL FAILED",
                         complete ? kGreen : kRed,
                         Vec2(complete ? 2.0f * (ArrivalView::kCardShift - 24.0f) : 660.0f, complete ? 520.0f : 570.0f));
    // The shade fades in and the card grows each time the pop-up shows; the shade is
    // light, so the arrival (passengers on the platform) or the crash stays in view
    // around the card; after a failure it comes a moment late.
    auto* fade = card.shade->AddComponent<FadeEffectHandler>();
    fade->_fademode = FADETYPE::FadeIn;
    fade->fadeAmount = 0.3f;
    fade->fadeTime = 0.4f;
    fade->fadeDelay = complete ? 0.0f : kFailDelay;
    auto* grow = card.panel->AddComponent<ScaleEffectHandler>();
    grow->scaleTime = kGrowSeconds;
    grow->scaleDelay = complete ? 0.0f : kFailDelay;
    const float top = complete ? -140.0f : -190.0f;
    Text* distance = Row(scene, card.panel, "Distance", complete ? "LC_Distance" : "LF_Distance", top);
    Text* score = Row(scene, card.panel, "Reward", complete ? "LC_Score" : "LF_Score", top - 52.0f);
    Text* total = Row(scene, card.panel, "Coins", complete ? "LC_TotalScore" : "LF_TotalScore", top - 104.0f);
    if (complete) {
        c.LC_PopUp = card.shade;
        c.LC_Distance = distance;
        c.LC_Score = score;
        c.LC_TotalScore = total;
        CardButton(scene, card.panel, "Next", "NEXT", Vec2(140.0f, 128.0f), Vec2(250.0f, 96.0f),
                   kGreen, c);
        CardButton(scene, card.panel, "LC_Home", "HOME", Vec2(-140.0f, 128.0f), Vec2(250.0f, 96.0f), kBlue, c);
    } else {
        c.LF_PopUp = card.shade;
        c.LF_Distance = distance;
        c.LF_Score = score;
        c.LF_TotalScore = total;
        c.LF_Reason = UiFactory::CreateText(scene, "LF_Reason", card.panel,
                                            RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -130.0f), Vec2(620.0f, 44.0f)),
                                            "", 26.0f, kRed, TextAnchor::MiddleCenter, FontStyle::Bold);
        c.LF_Reason->SetWrap(false);
        CardButton(scene, card.panel, "Retry", "RETRY", Vec2(140.0f, 128.0f), Vec2(250.0f, 96.0f),
                   kOrange, c);
        CardButton(scene, card.panel, "LF_Home", "HOME", Vec2(-140.0f, 128.0f), Vec2(250.0f, 96.0f), kBlue, c);
    }
    CardButton(scene, card.panel, "Watch Video", "WATCH VIDEO  +1000", Vec2(0.0f, 20.0f), Vec2(530.0f, 96.0f),
               kPurple, c);
    card.shade->SetActive(false);
}

}  // namespace

void BuildLevelPopUps(Scene& scene, GameObject* canvas, TrainController& controller) {
    BuildPause(scene, canvas, controller);
    BuildOutcome(scene, canvas, controller, true);
    BuildOutcome(scene, canvas, controller, false);
}

}  // namespace game
