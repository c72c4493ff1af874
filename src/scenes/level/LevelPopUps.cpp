#include "scenes/level/LevelPopUps.h"

#include <string>

#include "level/TrainController.h"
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

/// A card button that passes its name to the controller.
Button* CardButton(Scene& scene, GameObject* panel, const char* name, const char* label, Vec2 at, Vec2 size, Vec4 colour,
                   TrainController& c) {
    return kit::CardButton(scene, panel, name, label, at, size, colour, [&c](const std::string& s) { c.OnClick(s); }, &c);
}

Text* Row(Scene& scene, GameObject* panel, const char* caption, const char* valueName, float y) {
    return kit::CardRow(scene, panel, caption, valueName, y);
}

void BuildPause(Scene& scene, GameObject* canvas, TrainController& c) {
    kit::Card card = MakeCard(scene, canvas, "PausePopUp", "PAUSED", kBlue, Vec2(560.0f, 560.0f));
    c.PausePopUp = card.shade;
    const Vec2 size(380.0f, 76.0f);
    CardButton(scene, card.panel, "pResume", "RESUME", Vec2(0.0f, 350.0f), size, kGreen, c);
    CardButton(scene, card.panel, "pRestart", "RESTART", Vec2(0.0f, 262.0f), size, kOrange, c);
    CardButton(scene, card.panel, "pHome", "HOME", Vec2(0.0f, 174.0f), size, kBlue, c);
    CardButton(scene, card.panel, "pSound", "SOUND", Vec2(0.0f, 86.0f), size, kGrey, c);
    Text* keys = UiFactory::CreateText(scene, "PauseKeys", card.panel,
                                       RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 18.0f), Vec2(520.0f, 56.0f),
                                                            Vec2(0.5f, 0.0f)),
                                       "W/S throttle, Space brake, H horn, R gear,\nL light, C camera, Esc pause", 19.0f,
                                       kInk, TextAnchor::MiddleCenter, FontStyle::Regular);
    keys->SetWrap(false);
    card.shade->SetActive(false);
}

void BuildOutcome(Scene& scene, GameObject* canvas, TrainController& c, bool complete) {
    kit::Card card = MakeCard(scene, canvas, complete ? "LC_PopUp" : "LF_PopUp", complete ? "LEVEL COMPLETE" : "LEVEL FAILED",
                         complete ? kGreen : kRed,
                         Vec2(640.0f, 520.0f));
    Text* distance = Row(scene, card.panel, "Distance", complete ? "LC_Distance" : "LF_Distance", -140.0f);
    Text* score = Row(scene, card.panel, "Reward", complete ? "LC_Score" : "LF_Score", -192.0f);
    Text* total = Row(scene, card.panel, "Coins", complete ? "LC_TotalScore" : "LF_TotalScore", -244.0f);
    if (complete) {
        c.LC_PopUp = card.shade;
        c.LC_Distance = distance;
        c.LC_Score = score;
        c.LC_TotalScore = total;
        CardButton(scene, card.panel, "Next", "NEXT", Vec2(140.0f, 118.0f), Vec2(250.0f, 80.0f),
                   kGreen, c);
        CardButton(scene, card.panel, "LC_Home", "HOME", Vec2(-140.0f, 118.0f), Vec2(250.0f, 80.0f), kBlue, c);
    } else {
        c.LF_PopUp = card.shade;
        c.LF_Distance = distance;
        c.LF_Score = score;
        c.LF_TotalScore = total;
        CardButton(scene, card.panel, "Retry", "RETRY", Vec2(140.0f, 118.0f), Vec2(250.0f, 80.0f),
                   kOrange, c);
        CardButton(scene, card.panel, "LF_Home", "HOME", Vec2(-140.0f, 118.0f), Vec2(250.0f, 80.0f), kBlue, c);
    }
    CardButton(scene, card.panel, "Watch Video", "WATCH VIDEO  +1000", Vec2(0.0f, 26.0f), Vec2(530.0f, 76.0f),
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
