#include "scenes/level/LevelPopUps.h"

#include <string>

#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace game {

using namespace engine;

namespace {

const Vec4 kShade{0.02f, 0.04f, 0.08f, 0.55f};
const Vec4 kCard{0.97f, 0.96f, 0.93f, 0.98f};
const Vec4 kInk{0.12f, 0.15f, 0.22f, 1.0f};

struct Card {
    GameObject* shade = nullptr;
    GameObject* panel = nullptr;
};

/// The shade over the whole screen and the rounded card in its middle with a coloured title band.
Card MakeCard(Scene& scene, GameObject* canvas, const char* name, const char* title, Vec4 band, Vec2 size) {
    Card card;
    Image* shade = UiFactory::CreateImage(scene, name, canvas, RectLayout::Fill(), kShade);
    card.shade = &shade->GetGameObject();
    Image* panel = UiFactory::CreatePanel(scene, std::string(name) + "Panel", card.shade,
                                          RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f), size), kCard, 32);
    card.panel = &panel->GetGameObject();
    UiFactory::CreatePanel(scene, "TitleBand", card.panel,
                           RectLayout::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), 0.0f, -96.0f, 0.0f, 0.0f), band, 32)
        ->SetRaycastTarget(false);
    Text* t = UiFactory::CreateText(scene, "Title", card.panel,
                                    RectLayout::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), 0.0f, -92.0f, 0.0f, 4.0f),
                                    title, 48.0f, Vec4(1.0f), TextAnchor::MiddleCenter, FontStyle::Bold);
    t->SetShadow(true);
    t->SetWrap(false);
    return card;
}

Button* CardButton(Scene& scene, GameObject* panel, const char* name, const char* label, Vec2 at, Vec2 size, Vec4 colour,
                   TrainController& c) {
    ButtonStyle style;
    style.colour = colour;
    style.fontSize = 28.0f;
    style.cornerRadius = 22;
    Button* b = UiFactory::CreateButton(scene, name, panel, RectLayout::Anchored(Anchor::kBottom, at, size, Vec2(0.5f, 0.0f)),
                                        label, style);
    b->BindClick([&c](const std::string& s) { c.OnClick(s); }, name, &c);
    return b;
}

/// One "caption ...... value" row; returns the value text.
Text* Row(Scene& scene, GameObject* panel, const char* caption, const char* valueName, float y) {
    UiFactory::CreateText(scene, std::string(valueName) + "Caption", panel,
                          RectLayout::Anchored(Anchor::kTop, Vec2(-120.0f, y), Vec2(240.0f, 44.0f), Vec2(0.5f, 0.5f)),
                          caption, 30.0f, kInk, TextAnchor::MiddleLeft, FontStyle::Regular)
        ->SetWrap(false);
    Text* value = UiFactory::CreateText(
        scene, valueName, panel, RectLayout::Anchored(Anchor::kTop, Vec2(120.0f, y), Vec2(240.0f, 44.0f), Vec2(0.5f, 0.5f)),
        "0", 32.0f, kInk, TextAnchor::MiddleRight, FontStyle::Bold);
    value->SetWrap(false);
    return value;
}

void BuildPause(Scene& scene, GameObject* canvas, TrainController& c) {
    Card card = MakeCard(scene, canvas, "PausePopUp", "PAUSED", Vec4(0.13f, 0.52f, 0.90f, 1.0f), Vec2(560.0f, 560.0f));
    c.PausePopUp = card.shade;
    const Vec2 size(380.0f, 76.0f);
    CardButton(scene, card.panel, "pResume", "RESUME", Vec2(0.0f, 350.0f), size, Vec4(0.18f, 0.64f, 0.32f, 1), c);
    CardButton(scene, card.panel, "pRestart", "RESTART", Vec2(0.0f, 262.0f), size, Vec4(0.95f, 0.55f, 0.10f, 1), c);
    CardButton(scene, card.panel, "pHome", "HOME", Vec2(0.0f, 174.0f), size, Vec4(0.13f, 0.52f, 0.90f, 1), c);
    CardButton(scene, card.panel, "pSound", "SOUND", Vec2(0.0f, 86.0f), size, Vec4(0.40f, 0.45f, 0.52f, 1), c);
    Text* keys = UiFactory::CreateText(scene, "PauseKeys", card.panel,
                                       RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 18.0f), Vec2(520.0f, 56.0f),
                                                            Vec2(0.5f, 0.0f)),
                                       "W/S throttle, Space brake, H horn, R gear,\nL light, C camera, Esc pause", 19.0f,
                                       kInk, TextAnchor::MiddleCenter, FontStyle::Regular);
    keys->SetWrap(false);
    card.shade->SetActive(false);
}

void BuildOutcome(Scene& scene, GameObject* canvas, TrainController& c, bool complete) {
    Card card = MakeCard(scene, canvas, complete ? "LC_PopUp" : "LF_PopUp", complete ? "LEVEL COMPLETE" : "LEVEL FAILED",
                         complete ? Vec4(0.18f, 0.64f, 0.32f, 1.0f) : Vec4(0.86f, 0.20f, 0.17f, 1.0f),
                         Vec2(640.0f, 520.0f));
    Text* distance = Row(scene, card.panel, "Distance", complete ? "LC_Distance" : "LF_Distance", -140.0f);
    Text* score = Row(scene, card.panel, "Reward", complete ? "LC_Score" : "LF_Score", -192.0f);
    Text* total = Row(scene, card.panel, "Coins", complete ? "LC_TotalScore" : "LF_TotalScore", -244.0f);
    const Vec4 blue(0.13f, 0.52f, 0.90f, 1.0f);
    if (complete) {
        c.LC_PopUp = card.shade;
        c.LC_Distance = distance;
        c.LC_Score = score;
        c.LC_TotalScore = total;
        CardButton(scene, card.panel, "Next", "NEXT", Vec2(140.0f, 118.0f), Vec2(250.0f, 80.0f),
                   Vec4(0.18f, 0.64f, 0.32f, 1), c);
        CardButton(scene, card.panel, "LC_Home", "HOME", Vec2(-140.0f, 118.0f), Vec2(250.0f, 80.0f), blue, c);
    } else {
        c.LF_PopUp = card.shade;
        c.LF_Distance = distance;
        c.LF_Score = score;
        c.LF_TotalScore = total;
        CardButton(scene, card.panel, "Retry", "RETRY", Vec2(140.0f, 118.0f), Vec2(250.0f, 80.0f),
                   Vec4(0.95f, 0.55f, 0.10f, 1), c);
        CardButton(scene, card.panel, "LF_Home", "HOME", Vec2(-140.0f, 118.0f), Vec2(250.0f, 80.0f), blue, c);
    }
    CardButton(scene, card.panel, "Watch Video", "WATCH VIDEO  +1000", Vec2(0.0f, 26.0f), Vec2(530.0f, 76.0f),
               Vec4(0.56f, 0.30f, 0.80f, 1), c);
    card.shade->SetActive(false);
}

}  // namespace

void BuildLevelPopUps(Scene& scene, GameObject* canvas, TrainController& controller) {
    BuildPause(scene, canvas, controller);
    BuildOutcome(scene, canvas, controller, true);
    BuildOutcome(scene, canvas, controller, false);
}

}  // namespace game
