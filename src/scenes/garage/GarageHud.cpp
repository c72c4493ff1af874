/*
 * Builds the garage's user interface on its own canvas and wires it to one TrainSelectionHandler.
 * The wiring runs both ways: widgets call the handler when tapped, and the builders store pointers
 * to the widgets it works with in its fields. Most buttons send their name to OnClick, while a few
 * call a method of the handler directly. BuildGarageHud makes the canvas, the control group and
 * the camera's drag area first, then runs the four builders for the top bar, browsing, offers and
 * pop-ups.
 */
#include "scenes/garage/GarageHud.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "meta/CoinBalance.h"
#include "meta/FadeEffectHandler.h"
#include "meta/ScaleEffectHandler.h"
#include "meta/TrainSelectionHandler.h"
#include "platform/ads/HouseAdsOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiShapes.h"
#include "meta/GarageCard.h"
#include "scenes/garage/GarageCatalogue.h"
#include "meta/PanelInView.h"
#include "scenes/kit/Hud.h"
#include "scenes/kit/LocomotiveLooks.h"

namespace game {

using namespace engine;
namespace Colours = kit::Colours;

namespace {

const Vec4 kCoinGold{0.98f, 0.76f, 0.16f, 1.0f};
const Vec4 kCoinRim{0.80f, 0.52f, 0.08f, 1.0f};
const Vec4 kLockBody{0.95f, 0.70f, 0.16f, 1.0f};
const Vec4 kLockShackle{0.78f, 0.80f, 0.84f, 1.0f};
const Vec4 kChannelRed{0.88f, 0.12f, 0.12f, 1.0f};
// The house banner comes along the top edge's centre a moment after the garage opens:
// the top row (BACK, the offers, the balances) stands under its strip.
constexpr float kTopRowY = -(engine::HouseAdsOverlay::kBannerHeight + 12.0f);
/// The arrows' centre, below the screen's middle.
constexpr float kArrowsY = -32.0f;

/// The controller's one button handler, bound to a button under its own name.
Button* GarageButton(Scene& scene, GameObject* parent, const std::string& name, const RectLayout& layout,
                     const std::string& label, const Vec4& colour, TrainSelectionHandler& garage, float fontSize = 28.0f) {
    // The callback holds the handler by reference, so the handler must be alive whenever the
    // button fires. The object's name is also the text OnClick receives, so renaming a button here
    // means changing the handler's matching case too.
    return kit::NamedButton(scene, name, parent, layout, label, colour,
                            [&garage](const std::string& text) { garage.OnClick(text); }, &garage, fontSize);
}

/// A gold coin `size` across: a rim, a face and a "C".
GameObject* Coin(Scene& scene, GameObject* parent, const std::string& name, const RectLayout& layout, float size) {
    // The layout sizes the rim, while `size` scales only what is inside it, so callers pass the
    // same number in both. For 60 the face is 48 across and the letter 33 high. No part takes
    // touches, which lets a tap on the coin reach the button beneath it.
    Image* rim = UiFactory::CreateImage(scene, name, parent, layout, kCoinRim, UiShapes::Circle(128));
    rim->SetRaycastTarget(false);
    Image* face = UiFactory::CreateImage(scene, "Face", &rim->GetGameObject(),
                                         RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f), Vec2(size * 0.8f)), kCoinGold,
                                         UiShapes::Circle(128));
    face->SetRaycastTarget(false);
    Text* c = UiFactory::CreateText(scene, "Mark", &rim->GetGameObject(), RectLayout::Fill(), "C", size * 0.55f,
                                    kCoinRim, TextAnchor::MiddleCenter, FontStyle::Bold);
    c->SetRaycastTarget(false);
    return &rim->GetGameObject();
}

Text* Ink(Scene& scene, GameObject* parent, const std::string& name, const RectLayout& layout, const std::string& text,
          float size) {
    // Dark text for the light panel of a pop-up. It takes no touches, so it cannot swallow a tap
    // meant for what lies under it.
    Text* t = UiFactory::CreateText(scene, name, parent, layout, text, size, Colours::kInk, TextAnchor::MiddleCenter,
                                    FontStyle::Regular);
    t->SetRaycastTarget(false);
    return t;
}

/// The pop-ups grow in on a fading shade each time they are shown.
void Animate(const kit::Card& card) {
    // The shade's fade takes its amount from the alpha of kShade, so a change to that colour
    // carries over here. The panel gets a separate effect with a slightly longer time, 0.3 against
    // 0.25.
    auto* fade = card.shade->AddComponent<FadeEffectHandler>();
    fade->fadeAmount = Colours::kShade.a;
    fade->fadeTime = 0.25f;
    auto* grow = card.panel->AddComponent<ScaleEffectHandler>();
    grow->scaleTime = 0.3f;
}

/// The download-now tile's own picture: a sky-to-meadow banner with a sun.
SpritePtr DownloadPicture() {
    constexpr int kW = 256;
    constexpr int kH = 160;
    // Four bytes a pixel, row after row from the top: 256 × 160 × 4 = 163,840 bytes.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(kW * kH) * 4);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float up = 1.0f - static_cast<float>(y) / kH;  // rows run top to bottom
            // The horizon lies at 0.35 of the height. Each side of it is rescaled to its own 0 … 1
            // before mixing: row 40 has up = 0.75 and takes (0.75 − 0.35) / 0.65 ≈ 0.62 of the way
            // from the pale sky to the deep blue. The meadow runs from dark at the bottom edge to
            // lighter at the horizon.
            Vec3 c = up > 0.35f ? glm::mix(Vec3(0.55f, 0.80f, 0.98f), Vec3(0.20f, 0.45f, 0.90f), (up - 0.35f) / 0.65f)
                                : glm::mix(Vec3(0.22f, 0.55f, 0.25f), Vec3(0.40f, 0.72f, 0.32f), up / 0.35f);
            // The distance is measured in pixels from (200, 40), so the sun is a hard-edged disc
            // of radius 22 in the upper right. It is painted after the sky, replacing that colour
            // instead of blending with it.
            const float sun = glm::length(Vec2(static_cast<float>(x) - 200.0f, static_cast<float>(y) - 40.0f));
            if (sun < 22.0f) c = Vec3(1.0f, 0.88f, 0.35f);
            std::uint8_t* p = &rgba[static_cast<size_t>(y * kW + x) * 4];
            // Clamping comes before the cast because converting a float outside the byte's range
            // is undefined. The cast drops the fraction, so 0.5 becomes 127.
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(glm::clamp(c[k], 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    }
    // The pixel buffer is moved into the texture, not copied, so `rgba` must not be used after
    // this line.
    return Sprite::FromTexture(std::make_shared<Texture>(kW, kH, std::move(rgba)));
}

void BuildTopBar(Scene& scene, GameObject* ui, TrainSelectionHandler& g) {
    // The row is filled from both edges. BACK spans 24 to 184 from the left and the offers follow
    // from 200; on the right the balances take the last 510 units. Widening a piece means shifting
    // its neighbours by hand.
    GarageButton(scene, ui, "BTN_BACK", RectLayout::Anchored(Anchor::kTopLeft, Vec2(24.0f, kTopRowY), Vec2(160.0f, kit::kButtonHeight)),
                 "BACK", Colours::kSlate, g);
    // The balance: tapping it leads to the menu, where the daily reward pays coins.
    Button* coins = UiFactory::CreateButton(scene, "TEX_COINS_PLUS", ui,
                                            RectLayout::Anchored(Anchor::kTopRight, Vec2(-24.0f, kTopRowY), Vec2(290.0f, kit::kButtonHeight)),
                                            "", kit::Style(Colours::kPanel, 28.0f, 42));
    // This button carries no caption and is created without a handler, so the name is given again
    // as the text OnClick receives. The two spellings have to agree with each other and with the
    // handler.
    coins->BindClick([&g](const std::string& text) { g.OnClick(text); }, "TEX_COINS_PLUS", &g);
    GameObject* c = &coins->GetGameObject();
    Coin(scene, c, "CoinIcon", RectLayout::Anchored(Anchor::kLeft, Vec2(14.0f, 0.0f), Vec2(60.0f)), 60.0f);
    // The margins leave room for the icons: the coin ends at 14 + 60 = 74 and the plus begins 14 +
    // 52 = 66 from the right, which gives 10 units of air on each side and 290 − 84 − 76 = 130 for
    // the digits.
    g.totalCoins = kit::Label(scene, "totalCoins", c,
                              RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 84.0f, 0.0f, 76.0f, 0.0f), "0", 40.0f,
                              TextAnchor::MiddleRight);
    g.totalCoins->SetShrinkToFit(true);  // a balance of many digits stays between the coin and the plus
    Image* plus = UiFactory::CreateImage(scene, "Plus", c, RectLayout::Anchored(Anchor::kRight, Vec2(-14.0f, 0.0f), Vec2(52.0f)),
                                         Colours::kGreen, UiShapes::Circle(128));
    plus->SetRaycastTarget(false);
    kit::Label(scene, "PlusMark", &plus->GetGameObject(), RectLayout::Fill(), "+", 40.0f)->SetRaycastTarget(false);
    // The bars, beside the coins.
    Image* bars = UiFactory::CreatePanel(scene, "BarPanel", ui,
                                         RectLayout::Anchored(Anchor::kTopRight, Vec2(-330.0f, kTopRowY), Vec2(180.0f, kit::kButtonHeight)),
                                         Colours::kPanel, 42);
    // The bars are a read-out, not a button, so the panel lets touches pass.
    bars->SetRaycastTarget(false);
    kit::BarIcon(scene, &bars->GetGameObject(),
                 RectLayout::Anchored(Anchor::kLeft, Vec2(16.0f, 0.0f), Vec2(54.0f, 40.0f), Vec2(0.0f, 0.5f)));
    Text* barsText = kit::Label(scene, "BarsText", &bars->GetGameObject(),
                                RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 80.0f, 0.0f, 20.0f, 0.0f), "0", 40.0f,
                                TextAnchor::MiddleRight);
    barsText->SetShrinkToFit(true);
    // The bars' figure is handed to a CoinBalance component on the panel itself, whereas the coin
    // figure above is stored in the garage's handler. The two balances are therefore reached
    // through different objects.
    bars->GetGameObject().AddComponent<CoinBalance>()->barsText = barsText;
}

void BuildBrowsing(Scene& scene, GameObject* ui, TrainSelectionHandler& g) {
    // Under the middle, clear of the download tile over the right one on a short screen.
    g.leftArrow = GarageButton(scene, ui, "leftArrow", RectLayout::Anchored(Anchor::kLeft, Vec2(24.0f, kArrowsY), Vec2(104.0f, 136.0f)),
                               "<", Colours::kBlue, g, 64.0f);
    g.rightArrow = GarageButton(scene, ui, "rightArrow",
                                RectLayout::Anchored(Anchor::kRight, Vec2(-24.0f, kArrowsY), Vec2(104.0f, 136.0f)), ">",
                                Colours::kBlue, g, 64.0f);

    // The padlock over a locomotive that is not owned: shackle, body, keyhole.
    Image* lock = UiFactory::CreateImage(scene, "lockTexture", ui,
                                         RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -124.0f), Vec2(96.0f, 116.0f)),
                                         Vec4(1.0f, 1.0f, 1.0f, 0.0f));
    // This image is fully transparent and serves only as the holder of the padlock's parts. The
    // handler gets this one object, so the padlock can be treated as a whole.
    lock->SetRaycastTarget(false);
    GameObject* l = &lock->GetGameObject();
    // The ring reaches from 46 to 116 above the holder's bottom and the body from 0 to 72, so they
    // overlap by 26 units. The body is created after the ring and hides its lower part, which
    // leaves an arch.
    UiFactory::CreateImage(scene, "Shackle", l, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f), Vec2(70.0f)), kLockShackle,
                           UiShapes::Ring(128, 30))
        ->SetRaycastTarget(false);
    UiFactory::CreatePanel(scene, "Body", l, RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f), Vec2(96.0f, 72.0f)), kLockBody, 20)
        ->SetRaycastTarget(false);
    // The round hole spans 34 to 56 and the slot below it 16 to 40. The overlap of 6 units joins
    // the two into one keyhole.
    UiFactory::CreateImage(scene, "Keyhole", l, RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 34.0f), Vec2(22.0f)),
                           Colours::kInk, UiShapes::Circle(64))
        ->SetRaycastTarget(false);
    UiFactory::CreatePanel(scene, "KeySlot", l, RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 16.0f), Vec2(10.0f, 24.0f)),
                           Colours::kInk, 5)
        ->SetRaycastTarget(false);
    g.lockTexture = lock;

    // The card: name, the figures of the physics tuning, the price.
    Image* cardPanel = UiFactory::CreatePanel(scene, "TrainCard", ui,
                                              RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 128.0f), Vec2(520.0f, 158.0f)),
                                              Colours::kPanel, 26);
    GameObject* card = &cardPanel->GetGameObject();
    auto* shownCard = card->AddComponent<GarageCard>();
    // One entry for each locomotive, in catalogue order, so a locomotive's index is also its place
    // in this list. The texts are worked out now, while the interface is built, and a later change
    // of the tuning does not reach a card already made.
    for (int i = 0; i < GarageCatalogue::kCount; ++i) {
        shownCard->locomotives.push_back(
            {LocomotiveLooks::Name(i), GarageCatalogue::TopSpeedText(i), GarageCatalogue::PullingText(i)});
    }
    // The card's 158 units are used almost fully: the name takes 10 to 64 from the top, the two
    // figures 66 to 102, and the price row starts at 104. A larger line needs a taller panel.
    shownCard->trainName = kit::Label(scene, "trainName", card,
                                      RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -10.0f), Vec2(500.0f, 54.0f)), "", 44.0f);
    shownCard->topSpeed = kit::Label(scene, "TopSpeed", card,
                                     RectLayout::Anchored(Anchor::kTopLeft, Vec2(22.0f, -66.0f), Vec2(240.0f, 36.0f)), "",
                                     kit::kMinTextSize, TextAnchor::MiddleLeft, FontStyle::Regular);
    shownCard->pulling = kit::Label(scene, "Pulling", card,
                                    RectLayout::Anchored(Anchor::kTopRight, Vec2(-22.0f, -66.0f), Vec2(240.0f, 36.0f)), "",
                                    kit::kMinTextSize, TextAnchor::MiddleRight, FontStyle::Regular);
    // The coin and the price share a group, so they can be shown or hidden together. GarageCard
    // holds the group, while the garage's handler holds the number inside it.
    GameObject* price = kit::Group(scene, "PriceRow", card);
    Coin(scene, price, "PriceCoin", RectLayout::Anchored(Anchor::kBottom, Vec2(-80.0f, 8.0f), Vec2(48.0f)), 48.0f);
    g.trainCost = kit::Label(scene, "trainCost", price,
                             RectLayout::Anchored(Anchor::kBottom, Vec2(40.0f, 10.0f), Vec2(180.0f, 44.0f)), "0", 36.0f,
                             TextAnchor::MiddleLeft);
    shownCard->priceRow = price;
    // Lies in the same strip of the card as the price row, 10 to 54 above the bottom, so the two
    // would overprint each other if both were shown.
    shownCard->owned = kit::Label(scene, "OwnedMark", card,
                                  RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 10.0f), Vec2(300.0f, 44.0f)), "IN YOUR SHED",
                                  28.0f);

    // BUY and PLAY have the same place and size, so just one of them should be visible at a time.
    // Their top edge at 20 + 96 = 116 stays 12 units below the card.
    g.buyBtn = GarageButton(scene, ui, "buyBtn", RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 20.0f), Vec2(300.0f, 96.0f)),
                            "BUY", Colours::kGreen, g, 40.0f);
    g.playBtn = GarageButton(scene, ui, "playBtn", RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 20.0f), Vec2(300.0f, 96.0f)),
                             "PLAY", Colours::kOrange, g, 40.0f);

    // Unlocking by videos.
    Image* videos = UiFactory::CreatePanel(scene, "videoCountOBJ", ui,
                                           RectLayout::Anchored(Anchor::kBottomRight, Vec2(-24.0f, 24.0f), Vec2(340.0f, 204.0f)),
                                           Colours::kPanel, 26);
    GameObject* v = &videos->GetGameObject();
    // The handler gets the whole panel as well as the text in it, so hiding the panel takes the
    // count and the WATCH VIDEO button along.
    g.videoCountOBJ = v;
    Text* count = kit::Label(scene, "videoad_count_text", v,
                             RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -10.0f), Vec2(320.0f, 70.0f)), "", 26.0f);
    count->SetWrap(true);
    g.videoad_count_text = count;
    // Calls its own method instead of going through OnClick, so this button's name is no key that
    // OnClick has to know.
    kit::ActionButton(scene, "WatchVideoForUnlock", v,
                      RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 16.0f), Vec2(290.0f, kit::kButtonHeight)), "WATCH VIDEO",
                      Colours::kPurple, [&g] { g.WatchVideoForUnlock(); }, &g, 28.0f);
}

void BuildOffers(Scene& scene, GameObject* ui, TrainSelectionHandler& g) {
    // The offers sit in a row along the top, beside BACK, clear of the arrows.
    const Vec2 size(176.0f, kit::kButtonHeight);
    // Slots are 188 apart, the width of 176 plus a gap of 12. The first begins 16 units after
    // BACK's right edge at 184, so the three start at 200, 388 and 576 and the last ends at 752.
    auto at = [](int slot) { return Vec2(200.0f + 188.0f * static_cast<float>(slot), kTopRowY); };
    GarageButton(scene, ui, "BTN_FreeCoins", RectLayout::Anchored(Anchor::kTopLeft, at(0), size), "FREE\nCOINS",
                 Colours::kAmber, g, kit::kMinTextSize);
    Button* channel = UiFactory::CreateButton(scene, "youtubeBTN", ui, RectLayout::Anchored(Anchor::kTopLeft, at(1), size),
                                              "CHANNEL\n+7000", kit::Style(kChannelRed, kit::kMinTextSize, 22));
    // Bound straight to the method, so no name is passed. The +7000 is caption text only: nothing
    // hands the figure to the handler, and a changed reward needs a changed caption.
    channel->OnClick().AddListener([&g] { g.goToYouTubeChannel(); }, &g);
    g.youtubeBTN = &channel->GetGameObject();
    // The button sits inside a plain rectangle that holds the slot, and the handler gets that
    // rectangle. The button fills it and keeps its own name, BTN_Offer, for OnClick.
    GameObject* offer =
        &UiFactory::CreateRect(scene, "OfferButton", ui, RectLayout::Anchored(Anchor::kTopLeft, at(2), size))->GetGameObject();
    GarageButton(scene, offer, "BTN_Offer", RectLayout::Fill(), "ALL\nLEVELS", Colours::kBlue, g, kit::kMinTextSize);
    g.OfferButton = offer;

    // The download-now tile: its own picture until the configuration brings one.
    Image* tile = UiFactory::CreateImage(scene, "donwloadNowImageSprite", ui,
                                         RectLayout::Anchored(Anchor::kTopRight, Vec2(-24.0f, kTopRowY - kit::kButtonHeight - 12.0f),
                                                              Vec2(290.0f, 116.0f)),
                                         Vec4(1.0f), DownloadPicture());
    GameObject* t = &tile->GetGameObject();
    // Adding a Button to the image makes the picture itself the tap target. The strip and the
    // caption laid over it take no touches, so a tap on them reaches the tile too.
    t->AddComponent<Button>()->OnClick().AddListener([&g] { g.GoToDownload(); }, &g);
    // Both anchors lie on the tile's bottom edge, so the height comes from the top margin alone:
    // −40 raises the strip's upper side 40 units above that edge.
    Image* strip = UiFactory::CreatePanel(scene, "DownloadStrip", t,
                                          RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f, 0.0f), 0.0f, 0.0f, 0.0f, -40.0f),
                                          Vec4(0.05f, 0.08f, 0.13f, 0.75f), 10);
    strip->SetRaycastTarget(false);
    kit::Label(scene, "DownloadCaption", &strip->GetGameObject(), RectLayout::Fill(), "DOWNLOAD +5000", kit::kMinTextSize)
        ->SetRaycastTarget(false);
    g.donwloadNowImageSprite = tile;
}

void BuildPopUps(Scene& scene, GameObject* canvas, TrainSelectionHandler& g) {
    const Vec2 size(680.0f, 420.0f);
    const Vec2 buttonSize(240.0f, kit::kButtonHeight);

    // The three cards follow one pattern: the contents go on the panel, Animate adds the effects,
    // then the shade is switched off and stored. The handler holds the shade because switching it
    // shows or hides the whole card.
    kit::Card rate = kit::MakeCard(scene, canvas, "RateUsPopUp", "RATE US", Colours::kAmber, size);
    Text* message = Ink(scene, rate.panel, "rateme_text",
                        RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, 20.0f), Vec2(600.0f, 160.0f)), "", 32.0f);
    message->SetWrap(true);
    // The message starts empty and wraps within its 600 by 160 box, so the handler can put in a
    // text of several lines.
    g.rateme_text = message;
    // The centres lie 135 to either side of the middle and each button is 240 wide, which leaves
    // 30 units between the pair.
    kit::CardButton(scene, rate.panel, "RateUs", "RATE NOW", Vec2(-135.0f, 30.0f), buttonSize, Colours::kGreen,
                    [&g](const std::string& s) { g.OnClick(s); }, &g);
    kit::CardButton(scene, rate.panel, "CloseRate", "LATER", Vec2(135.0f, 30.0f), buttonSize, Colours::kGrey,
                    [&g](const std::string& s) { g.OnClick(s); }, &g);
    Animate(rate);
    rate.shade->SetActive(false);
    g.RateUsPopUp = rate.shade;

    kit::Card share = kit::MakeCard(scene, canvas, "SharePopUp", "SHARE", Colours::kBlue, size);
    // The number of levels is written out in the sentence, so it has to be edited by hand when
    // levels are added.
    Ink(scene, share.panel, "ShareText", RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, 20.0f), Vec2(600.0f, 160.0f)),
        "Tell your friends about the game and play all eleven levels at once!", 32.0f)
        ->SetWrap(true);
    // OnClick receives the name ShareFB and not the caption SHARE, so captions can be reworded
    // without touching the handler.
    kit::CardButton(scene, share.panel, "ShareFB", "SHARE", Vec2(-135.0f, 30.0f), buttonSize, Colours::kBlue,
                    [&g](const std::string& s) { g.OnClick(s); }, &g);
    kit::CardButton(scene, share.panel, "CloseShare", "CLOSE", Vec2(135.0f, 30.0f), buttonSize, Colours::kGrey,
                    [&g](const std::string& s) { g.OnClick(s); }, &g);
    Animate(share);
    share.shade->SetActive(false);
    g.SharePopUp = share.shade;

    kit::Card reward = kit::MakeCard(scene, canvas, "RewardPopUp", "FREE COINS", Colours::kPurple, size);
    // The button's background is fully transparent, so only the coin and the amount are seen. Both
    // let touches pass, and the whole 240-unit width answers as one button under a name different
    // from WATCH below.
    Button* cash = UiFactory::CreateButton(scene, "BTN_FREE_CASH", reward.panel,
                                           RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, 56.0f), Vec2(240.0f, kit::kButtonHeight)),
                                           "", kit::Style(Vec4(1.0f, 1.0f, 1.0f, 0.0f), 24.0f));
    cash->BindClick([&g](const std::string& s) { g.OnClick(s); }, "BTN_FREE_CASH", &g);
    Coin(scene, &cash->GetGameObject(), "Coin", RectLayout::Anchored(Anchor::kLeft, Vec2(10.0f, 0.0f), Vec2(64.0f)), 64.0f);
    Text* amount = UiFactory::CreateText(scene, "CashAmount", &cash->GetGameObject(),
                                         RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 84.0f, 0.0f, 0.0f, 0.0f), "+1000", 44.0f,
                                         Colours::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
    amount->SetRaycastTarget(false);
    // The reward appears both here and in the +1000 above as fixed text, so the two have to be
    // changed together.
    Ink(scene, reward.panel, "RewardText", RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, -30.0f), Vec2(600.0f, 80.0f)),
        "Watch a short video and get 1000 coins!", 30.0f)
        ->SetWrap(true);
    kit::CardButton(scene, reward.panel, "RewardWatch", "WATCH", Vec2(-135.0f, 30.0f), buttonSize, Colours::kGreen,
                    [&g](const std::string& s) { g.OnClick(s); }, &g);
    kit::CardButton(scene, reward.panel, "RewardClose", "CLOSE", Vec2(135.0f, 30.0f), buttonSize, Colours::kGrey,
                    [&g](const std::string& s) { g.OnClick(s); }, &g);
    Animate(reward);
    reward.shade->SetActive(false);
    g.RewardPopUp = reward.shade;

    // The not-enough-coins panel rests above the screen; a failed purchase slides
    // it down to kPanelShownY and back (its world height is its canvas height).
    Image* nec = UiFactory::CreatePanel(scene, "NEC", canvas,
                                        RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f), Vec2(700.0f, 120.0f), Vec2(0.5f, 0.0f)),
                                        Colours::kRed, 26);
    GameObject* n = &nec->GetGameObject();
    // Set after the layout, whose own offset is zero. With the pivot at the bottom centre, this
    // height is that of the panel's lower edge.
    n->GetTransform().SetLocalPosition(Vec3(0.0f, GameManager::kPanelHiddenY, 0.0f));
    kit::Label(scene, "NECTitle", n, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -8.0f), Vec2(680.0f, 50.0f)),
               "NOT ENOUGH COINS", 38.0f);
    kit::Label(scene, "NECText", n, RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 10.0f), Vec2(680.0f, 44.0f)),
               "Drive a level or watch videos to earn more.", 26.0f, TextAnchor::MiddleCenter, FontStyle::Regular);
    n->SetActive(false);
    g.NEC = n;
    // The component sits on the parent and not on the panel, which starts switched off. Its
    // resting height is the same constant that parks the panel above, so the two cannot drift
    // apart.
    auto* inView = canvas->AddComponent<PanelInView>();
    inView->panel = n;
    inView->restingY = GameManager::kPanelHiddenY;
}

}  // namespace

// The handler must outlive the interface, since the callbacks made here keep references to it. The
// caller gets the TrainSelectionUI group, not the canvas around it.
GameObject* BuildGarageHud(Scene& scene, TrainSelectionHandler& garage) {
    GameObject* canvas = &UiFactory::CreateCanvas(scene, "GarageCanvas")->GetGameObject();
    GameObject* ui = kit::Group(scene, "TrainSelectionUI", canvas);
    // The open floor behind the controls: a finger that goes down on it may drag the camera.
    Image* dragArea = UiFactory::CreateImage(scene, "CameraDragArea", ui, RectLayout::Fill(), Vec4(1.0f, 1.0f, 1.0f, 0.0f));
    // Listens for the press and not the click, so a drag can begin while the finger is still down.
    // The image is invisible but still takes touches, and because it is created before the
    // controls, they lie over it and get their own taps.
    dragArea->GetGameObject().AddComponent<Button>()->OnPressed().AddListener([&garage] { garage.enableCameraTouched(); },
                                                                               &garage);
    BuildTopBar(scene, ui, garage);
    BuildBrowsing(scene, ui, garage);
    BuildOffers(scene, ui, garage);
    BuildPopUps(scene, ui, garage);
    return ui;
}

}  // namespace game
