/*
 * Builds the main menu's pop-up cards and its small loading notice, and returns the handles a
 * caller needs to fill and show them. Each card comes from the shared kit as a shade with a panel
 * on it: content and the growing effect go on the panel, while the shade is what gets hidden or
 * returned. Clicks go to the caller's handler, except that the claim button calls its manager
 * directly and the settings choices are returned without an action. The settings, quit and
 * promotion cards end up hidden; the daily reward card and the notice are left active.
 */
#include "scenes/menu/MenuPanels.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "meta/DailyRewardManager.h"
#include "meta/KeyHelp.h"
#include "meta/ScaleEffectHandler.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiShapes.h"
#include "scenes/kit/Hud.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "scenes/menu/PictureCanvas.h"

namespace game {

using namespace engine;
namespace Colours = kit::Colours;

namespace {

// Plain pointers to widgets that belong to the scene; they carry one row's results back to the
// settings card.
struct VolumeRowParts {
    Scrollbar* slider = nullptr;
    Text* percent = nullptr;
};

/// Pop-up cards grow in each time they are shown.
void GrowIn(GameObject* panel) {
    // Callers pass the card's panel and not its shade, so the card grows while the area behind it
    // keeps its size.
    auto* grow = panel->AddComponent<ScaleEffectHandler>();
    grow->scaleTime = 0.35f;
}

// Creates text in the dark ink colour for use on the light cards, left-aligned and regular unless
// told otherwise.
Text* Ink(Scene& scene, const std::string& name, GameObject* parent, const RectLayout& layout,
          const std::string& text, float size, TextAnchor align = TextAnchor::MiddleLeft,
          FontStyle style = FontStyle::Regular) {
    return UiFactory::CreateText(scene, name, parent, layout, text, size, Colours::kInk, align, style);
}

/// A caption, its slider and the slider's percent read-out in one row, its
/// top-left corner `at` from the card's top-left.
VolumeRowParts VolumeRow(Scene& scene, GameObject* panel, const std::string& caption, const std::string& name, Vec2 at) {
    // Measured from the row's left edge, the caption covers 0 to 120, the slider 124 to 414 and
    // the percent 418 to 524. A caption wider than 120 would run into the slider.
    const float height = kit::kButtonHeight;
    Ink(scene, name + "Caption", panel, RectLayout::Anchored(Anchor::kTopLeft, at, Vec2(120.0f, height)), caption, 32.0f,
        TextAnchor::MiddleLeft, FontStyle::Bold);
    VolumeRowParts row;
    row.slider = UiFactory::CreateScrollbar(scene, name, panel,
                                            RectLayout::Anchored(Anchor::kTopLeft, at + Vec2(124.0f, 0.0f), Vec2(290.0f, height)),
                                            ScrollbarDirection::LeftToRight, 0.2f, 1.0f);
    // Starts empty; the text has to be written by whoever receives the row's parts.
    row.percent = Ink(scene, name + "Percent", panel,
                      RectLayout::Anchored(Anchor::kTopLeft, at + Vec2(418.0f, 0.0f), Vec2(106.0f, height)), "", 30.0f,
                      TextAnchor::MiddleRight, FontStyle::Bold);
    return row;
}

/// A caption and a row of buttons, one for each choice (its name and label), `y` below the card's top.
std::vector<Button*> ChoiceRow(Scene& scene, GameObject* panel, const std::string& caption,
                               const std::vector<std::pair<const char*, const char*>>& choices, float y) {
    // The caption ends at 40 + 190 = 230, ten units before the first button.
    Ink(scene, caption + "Caption", panel, RectLayout::Anchored(Anchor::kTopLeft, Vec2(40.0f, y), Vec2(190.0f, kit::kButtonHeight)),
        caption, 32.0f, TextAnchor::MiddleLeft, FontStyle::Bold);
    std::vector<Button*> buttons;
    for (size_t i = 0; i < choices.size(); ++i) {
        // Buttons are 164 wide in steps of 176, so 12 units separate them. The fourth starts at
        // 240 + 3 * 176 = 768 and ends at 932, inside the 1160 card.
        const Vec2 at(240.0f + static_cast<float>(i) * 176.0f, y);
        // The first string names the object and the second is its label. No click action is
        // attached; the buttons go back in the order of the choices, and the caller tells them
        // apart by index.
        buttons.push_back(UiFactory::CreateButton(scene, choices[i].first, panel,
                                                  RectLayout::Anchored(Anchor::kTopLeft, at, Vec2(164.0f, kit::kButtonHeight)),
                                                  choices[i].second, kit::Style(Colours::kSlate, 28.0f, 18)));
    }
    return buttons;
}

// The line break puts the unit under the number: 1 bar gives "1\nbar" and 3 give "3\nbars". Coins
// have no singular form here.
std::string PrizeText(const DailyRewardManager::Prize& prize) {
    using Kind = DailyRewardManager::Prize::Kind;
    switch (prize.kind) {
        case Kind::Coins:
            return std::to_string(prize.amount) + "\ncoins";
        case Kind::Bars:
            return std::to_string(prize.amount) + (prize.amount == 1 ? "\nbar" : "\nbars");
        case Kind::Locomotive:
            // For a locomotive the amount is not a quantity but selects which locomotive is named.
            return LocomotiveLooks::Name(prize.amount);
        case Kind::Nothing:
            break;
    }
    return "";
}

// Follows the same cases as PrizeText, so a new kind has to be added to both. A day without a
// prize gets grey here and empty text there.
Vec4 PrizeColour(const DailyRewardManager::Prize& prize) {
    using Kind = DailyRewardManager::Prize::Kind;
    switch (prize.kind) {
        case Kind::Coins:
            return Colours::kAmber;
        case Kind::Bars:
            return Colours::kBlue;
        case Kind::Locomotive:
            return Colours::kPurple;
        case Kind::Nothing:
            break;
    }
    return Colours::kGrey;
}

/// The claimed stamp: a green disc with a white tick.
SpritePtr StampPicture() {
    constexpr int kSize = 128;
    PictureCanvas canvas(kSize, kSize);
    // The white disc of radius 60 leaves 4 pixels free at the picture's edge, and the green one of
    // 54 on top leaves a white ring 6 pixels wide.
    canvas.Disc(Vec2(64.0f), 60.0f, Rgba{255, 255, 255, 235});
    canvas.Disc(Vec2(64.0f), 54.0f, Rgba{28, 150, 74, 240});
    const Rgba white{255, 255, 255, 255};
    // The two strokes share the point (56, 86), which joins the short and the long arm of the
    // tick.
    canvas.Stroke(Vec2(36.0f, 66.0f), Vec2(56.0f, 86.0f), 9.0f, white);
    canvas.Stroke(Vec2(56.0f, 86.0f), Vec2(94.0f, 44.0f), 9.0f, white);
    auto texture = std::make_shared<Texture>(kSize, kSize, canvas.Take());
    texture->SetSmooth(true);
    return Sprite::FromTexture(texture);
}

/// The day button's pulse while its prize waits.
std::shared_ptr<AnimationClip> PulseClip() {
    // The first and last keys have the same scale, so the loop restarts without a jump; the peak
    // of 1.1 falls halfway, at 0.45 of 0.9.
    auto clip = std::make_shared<AnimationClip>("Pulse", WrapMode::Loop);
    clip->AddTrack("", TrackProperty::Scale, {{0.0, Vec3(1.0f)}, {0.45, Vec3(1.1f)}, {0.9, Vec3(1.0f)}},
                   Interpolation::EaseInOut);
    return clip;
}

}  // namespace

// Rows are 108 units apart, from -112 to -436. The two text blocks below end at 540 and 606, which
// leaves 18 units to the card's bottom edge at 624, so another row needs a new layout.
SettingsPanel BuildSettingsPanel(Scene& scene, GameObject* canvas, const MenuClick& onClick) {
    // Rows from the top under the title band: the two volumes side by side, the
    // graphics quality, the ghost train, the driving help (and the keys once a
    // keyboard is used); the X in the title band closes it (the card keeps under
    // 640 units, so it fits the shortest screens' canvases).
    const kit::Card card = kit::MakeCard(scene, canvas, "Settings", "SETTINGS", Colours::kBlue, Vec2(1160.0f, 624.0f));
    GrowIn(card.panel);
    SettingsPanel out;
    // The shade is returned as the panel, since switching it also switches the card on it.
    out.panel = card.shade;
    const VolumeRowParts music = VolumeRow(scene, card.panel, "Music", "MusicVolume", Vec2(40.0f, -112.0f));
    // The left row ends at 40 + 524 = 564 and this one runs from 600 to 1124, so both fit side by
    // side in the card.
    const VolumeRowParts sfx = VolumeRow(scene, card.panel, "Sound", "SfxVolume", Vec2(600.0f, -112.0f));
    out.music = music.slider;
    out.musicPercent = music.percent;
    out.sfx = sfx.slider;
    out.sfxPercent = sfx.percent;
    // Graphics: AUTO, LOW, MEDIUM, HIGH in a row; the ghost of the best run in the driving levels: ON, OFF.
    const std::vector<Button*> graphics =
        ChoiceRow(scene, card.panel, "Graphics", {{"GraphicsAuto", "AUTO"}, {"GraphicsLow", "LOW"}, {"GraphicsMedium", "MEDIUM"},
                                                  {"GraphicsHigh", "HIGH"}}, -220.0f);
    // std::copy does not enlarge its target, so out.graphics must already have room for as many
    // entries as there are choices, four here. The order AUTO, LOW, MEDIUM, HIGH becomes the index
    // order.
    std::copy(graphics.begin(), graphics.end(), out.graphics.begin());
    const std::vector<Button*> ghost = ChoiceRow(scene, card.panel, "Ghost", {{"GhostOn", "ON"}, {"GhostOff", "OFF"}}, -328.0f);
    // The same applies to these two: ON is index 0 and OFF is index 1.
    std::copy(ghost.begin(), ghost.end(), out.ghost.begin());
    Ink(scene, "GhostHelp", card.panel, RectLayout::Anchored(Anchor::kTopLeft, Vec2(600.0f, -328.0f), Vec2(520.0f, kit::kButtonHeight)),
        "a see-through train drives your best run", kit::kMinTextSize, TextAnchor::MiddleLeft);
    Ink(scene, "ControlsTitle", card.panel, RectLayout::Anchored(Anchor::kTopLeft, Vec2(40.0f, -436.0f), Vec2(1080.0f, 40.0f)),
        "Driving", 32.0f, TextAnchor::MiddleLeft, FontStyle::Bold);
    Text* help = Ink(scene, "ControlsHelp", card.panel,
                     RectLayout::Anchored(Anchor::kTopLeft, Vec2(40.0f, -478.0f), Vec2(1080.0f, 62.0f)),
                     "Slide the lever for speed, hold BRAKE to stop, HORN to sound it.\n"
                     "< | > picks the branch at the next junction; GEAR, LIGHT, CAMERA, DOORS.",
                     kit::kMinTextSize, TextAnchor::UpperLeft);
    help->SetWrap(true);
    // The keys, for a player with a keyboard only.
    Text* keys = Ink(scene, "ControlsKeys", card.panel,
                     RectLayout::Anchored(Anchor::kTopLeft, Vec2(40.0f, -544.0f), Vec2(1080.0f, 62.0f)),
                     "Keys: W/S lever, Space brake, H horn, 1/Q 2 3/E branch, R gear, L light, C camera, Esc back",
                     kit::kMinTextSize, TextAnchor::UpperLeft);
    keys->SetWrap(true);
    // The key list starts hidden. KeyHelp sits on the card and not on this label, so it is not
    // switched off together with the text it controls.
    keys->GetGameObject().SetActive(false);
    card.panel->AddComponent<KeyHelp>()->keys = &keys->GetGameObject();
    kit::CloseButton(scene, card.panel, "CloseSettings", onClick);
    card.shade->SetActive(false);
    return out;
}

// The manager component lives on the card's shade and is returned by reference; it belongs to the
// scene, so the reference must not outlive the card.
DailyRewardManager& BuildDailyRewardPanel(Scene& scene, GameObject* canvas, const MenuClick& onClick) {
    const kit::Card card = kit::MakeCard(scene, canvas, "DailyReward", "DAILY REWARD", Colours::kAmber,
                                         Vec2(1160.0f, 620.0f));
    GrowIn(card.panel);
    auto* manager = card.shade->AddComponent<DailyRewardManager>();
    // One clip and one stamp picture are made before the loop and shared by the day cells, instead
    // of being built again for each day.
    const std::shared_ptr<AnimationClip> pulse = PulseClip();
    const SpritePtr stampPicture = StampPicture();
    constexpr float kCell = 148.0f;
    constexpr float kGap = 12.0f;
    for (int day = 1; day <= DailyRewardManager::kDays; ++day) {
        // Seven days make a row: day 7 is column 6 of row 0, and day 8 starts row 1.
        const int column = (day - 1) % 7;
        const int row = (day - 1) / 7;
        // With seven columns the middle one is at x = 0. The centres run from -3 * 160 = -480 to
        // 480, and the outer cells reach 554, within the card's half width of 580.
        const Vec2 at(-3.0f * (kCell + kGap) + static_cast<float>(column) * (kCell + kGap),
                      -140.0f - static_cast<float>(row) * (kCell + kGap + 10.0f));
        const DailyRewardManager::Prize prize = DailyRewardManager::PrizeOfDay(day);
        Image* button = UiFactory::CreatePanel(scene, "RewardDay" + std::to_string(day), card.panel,
                                               RectLayout::Anchored(Anchor::kTop, at, Vec2(kCell, kCell)),
                                               PrizeColour(prize), 22);
        GameObject* cell = &button->GetGameObject();
        kit::Label(scene, "Day", cell, RectLayout::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), 0.0f, -46.0f, 0.0f, 4.0f),
                   "DAY " + std::to_string(day), 26.0f);
        Text* what = kit::Label(scene, "Prize", cell, RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 6.0f, 40.0f, 6.0f, 44.0f),
                                PrizeText(prize), 26.0f, TextAnchor::MiddleCenter, FontStyle::Regular);
        // The prize can be a locomotive's name as well as a short amount, so longer text may wrap
        // and shrink to stay inside the cell.
        what->SetShrinkToFit(true);
        what->SetWrap(true);
        auto* animation = cell->AddComponent<Animation>();
        animation->AddClip(pulse);
        animation->SetDefaultClip("Pulse");
        animation->SetPlayAutomatically(true);
        // Automatic play is set but the component is off, so no cell pulses until its animation is
        // enabled.
        animation->SetEnabled(false);
        // At the foot of the cell, under the day's name and its prize, which stay readable on a claimed day.
        Image* stamp = UiFactory::CreateImage(scene, "Stamp", cell,
                                              RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 2.0f), Vec2(36.0f, 36.0f),
                                                                   Vec2(0.5f, 0.0f)),
                                              Vec4(1.0f), stampPicture);
        stamp->SetRaycastTarget(false);
        // Only the stamp's image is switched off, not its object, so showing it means enabling the
        // image again.
        stamp->SetEnabled(false);
        // Both lists grow together, so index day - 1 finds the cell and the stamp of the same day.
        manager->rewardBtn.emplace_back(cell);
        manager->claimedStamp.emplace_back(stamp);
    }
    // The handler receives a string like the other card buttons' handlers but ignores it, because
    // claiming needs no further choice.
    Button* claim = kit::CardButton(scene, card.panel, "ClaimBtn", "CLAIM", Vec2(0.0f, 28.0f), Vec2(300.0f, kit::kButtonHeight),
                                    Colours::kGreen, [manager](const std::string&) { manager->ClaimReward(); }, manager);
    manager->ClaimBtn = &claim->GetGameObject();
    // Uses the same offset of 28 and the same height as the claim button, so it starts hidden and
    // the two are meant to take turns.
    Text* next = Ink(scene, "NextGift", card.panel,
                     RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 28.0f), Vec2(900.0f, kit::kButtonHeight), Vec2(0.5f, 0.0f)), "",
                     32.0f, TextAnchor::MiddleCenter, FontStyle::Bold);
    next->GetGameObject().SetActive(false);
    manager->nextGiftText = next;
    kit::CloseButton(scene, card.panel, "CloseReward", onClick);
    return *manager;
}

// Both answers go to the same handler, so the caller has to tell "QuitYes" from "QuitNo".
GameObject* BuildQuitPopUp(Scene& scene, GameObject* canvas, const MenuClick& onClick) {
    const kit::Card card = kit::MakeCard(scene, canvas, "QuitPopUp", "Quit the game?", Colours::kSlate,
                                         Vec2(620.0f, 340.0f));
    GrowIn(card.panel);
    Ink(scene, "QuitNote", card.panel, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -150.0f), Vec2(560.0f, 50.0f)),
        "Your coins and trains are kept.", 28.0f, TextAnchor::MiddleCenter);
    // Centres at -130 and 130 with a width of 240 leave 20 units between the two buttons.
    kit::CardButton(scene, card.panel, "QuitYes", "YES", Vec2(-130.0f, 28.0f), Vec2(240.0f, kit::kButtonHeight), Colours::kRed,
                    onClick);
    kit::CardButton(scene, card.panel, "QuitNo", "NO", Vec2(130.0f, 28.0f), Vec2(240.0f, kit::kButtonHeight), Colours::kGreen,
                    onClick);
    card.shade->SetActive(false);
    return card.shade;
}

// Returns the shade to show and the image to fill; no picture is set here, so the caller has to
// supply one.
CrossPromoPanel BuildCrossPromo(Scene& scene, GameObject* canvas, const MenuClick& onClick) {
    const kit::Card card = kit::MakeCard(scene, canvas, "CrossPromo", "MORE GAMES", Colours::kPurple,
                                         Vec2(760.0f, 560.0f));
    GrowIn(card.panel);
    Button* picture = UiFactory::CreateButton(scene, "ClickPromo", card.panel,
                                              RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, -10.0f), Vec2(660.0f, 330.0f)),
                                              "", kit::Style(Vec4(1.0f), 28.0f, 18));
    // The name is passed on as the click's argument, so it must match what the handler expects.
    picture->BindClick(onClick, "ClickPromo");
    // The picture is inset by 8 units on each side, leaving 644 by 314 of the button's 660 by 330
    // and a white border around it.
    Image* image = UiFactory::CreateImage(scene, "crossImageSprite", &picture->GetGameObject(), RectLayout::Fill(8.0f),
                                          Vec4(1.0f));
    // The image covers nearly the whole button, so it must let presses through to it.
    image->SetRaycastTarget(false);
    // A picture of other proportions is fitted inside that area and not stretched.
    image->SetPreserveAspect(true);
    kit::CloseButton(scene, card.panel, "ClosePromo", onClick);
    card.shade->SetActive(false);
    return CrossPromoPanel{card.shade, image};
}

// A plain strip without shade, buttons or growing effect. Neither the strip nor its text takes
// pointer hits, so the menu stays usable while it is shown.
GameObject* BuildConfigLoadingNotice(Scene& scene, GameObject* canvas) {
    Image* notice = UiFactory::CreatePanel(scene, "LoadingPopUp", canvas,
                                           RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -200.0f), Vec2(360.0f, 56.0f)),
                                           Colours::kPanel, 28);
    notice->SetRaycastTarget(false);
    kit::Label(scene, "LoadingPopUpText", &notice->GetGameObject(), RectLayout::Fill(), "Checking for news ...", 26.0f,
               TextAnchor::MiddleCenter, FontStyle::Regular)
        ->SetRaycastTarget(false);
    // Returned still active, so the caller has to hide it when the check is over.
    return &notice->GetGameObject();
}

}  // namespace game
