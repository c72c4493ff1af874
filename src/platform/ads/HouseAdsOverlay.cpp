/*
 * Builds the house ads out of UI widgets and keeps them in step with the time left. Open puts up a
 * canvas with a shade and a card, lets one of two builders fill the card, then calls ShowTime;
 * Progress calls ShowTime again with each new time. The builders and ShowTime share the timer, bar
 * and picture references: a builder sets or empties each one, and ShowTime updates those that are
 * present. Close hides the canvas and empties the references, and DropClosed frees a canvas that
 * could not be destroyed at once. The banner is separate and keeps no time.
 */
#include "platform/ads/HouseAdsOverlay.h"

#include <cmath>
#include <utility>

#include "platform/ads/HouseAdsBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiShapes.h"

namespace engine {

namespace {

const Vec4 kShade{0.03f, 0.05f, 0.10f, 0.94f};
const Vec4 kCard{0.10f, 0.33f, 0.62f, 1.0f};
const Vec4 kTrack{0.02f, 0.10f, 0.22f, 1.0f};
const Vec4 kFill{0.98f, 0.76f, 0.16f, 1.0f};
const Vec4 kRail{0.55f, 0.58f, 0.62f, 1.0f};
const Vec4 kBanner{0.10f, 0.33f, 0.62f, 0.95f};
constexpr float kCardWidth = 820.0f;
constexpr float kCardHeight = 460.0f;
constexpr float kBarWidth = 600.0f;
// With the video's scale of 0.75 the locomotive reaches about 125 units from its middle, so at
// either end of its run it stays within 325 of the centre, inside the 380 that the rail covers.
constexpr float kTravel = 200.0f;  ///< how far the video's locomotive runs either side of the centre

// Height of the rail's middle in the locomotive's own units. The wheels, centred at -46 with a
// radius of 24, end at -70, which is the top of a rail 8 thick centred here. Move the wheels and
// this value together.
constexpr float kRailY = -74.0f;

/// A small steam locomotive made of shapes, centred on `parent` (standing on a
/// short rail with `withRail`).
void BuildLocomotive(Scene& scene, GameObject& parent, bool withRail) {
    const Vec4 red{0.86f, 0.20f, 0.18f, 1.0f};
    const Vec4 darkRed{0.62f, 0.12f, 0.12f, 1.0f};
    const Vec4 iron{0.14f, 0.15f, 0.18f, 1.0f};
    // Every shape is placed relative to the middle of `parent`, so moving or scaling the parent
    // carries the whole locomotive. The shapes take no touches.
    auto box = [&](const char* name, Vec2 at, Vec2 size, Vec4 colour, int radius) {
        UiFactory::CreatePanel(scene, name, &parent, RectLayout::Anchored(Anchor::kCenter, at, size), colour, radius)
            ->SetRaycastTarget(false);
    };
    if (withRail) box("Rail", Vec2(0.0f, kRailY), Vec2(440.0f, 8.0f), kRail, 3);
    box("Chimney", Vec2(-112.0f, 48.0f), Vec2(28.0f, 44.0f), iron, 6);
    box("Boiler", Vec2(-30.0f, 2.0f), Vec2(250.0f, 76.0f), red, 30);
    box("Cab", Vec2(118.0f, 18.0f), Vec2(96.0f, 108.0f), darkRed, 10);
    box("CabWindow", Vec2(118.0f, 40.0f), Vec2(54.0f, 38.0f), Vec4(0.70f, 0.86f, 0.98f, 1.0f), 6);
    box("Frame", Vec2(0.0f, -36.0f), Vec2(330.0f, 14.0f), iron, 4);
    const float wheelX[] = {-116.0f, -46.0f, 24.0f, 112.0f};
    for (const float x : wheelX) {
        Image* wheel = UiFactory::CreateImage(scene, "Wheel", &parent,
                                              RectLayout::Anchored(Anchor::kCenter, Vec2(x, -46.0f), Vec2(48.0f, 48.0f)), iron,
                                              UiShapes::Circle(64));
        wheel->SetRaycastTarget(false);
    }
}

// Rounds up, so the count reads 1 until the time is really over: 4.2 gives "5" and 0 gives "0".
// The tiny subtraction keeps a rounding error from adding a second, so 3.0000000001 gives "3" and
// not "4". Negative times count as 0.
std::string WholeSeconds(double seconds) {
    const int whole = SaturatingToInt32(std::ceil(seconds < 0.0 ? 0.0 : seconds - 1e-9));
    return std::to_string(whole);
}

}  // namespace

HouseAdsOverlay::HouseAdsOverlay(Engine& engine, HouseAdsBackend& backend, std::string gameName)
    : engine_(engine), backend_(backend), gameName_(std::move(gameName)) {}

// Null as soon as Close has run, even while the hidden canvas still waits to be freed.
GameObject* HouseAdsOverlay::OpenPanel() const { return panel_.Get(); }

void HouseAdsOverlay::Open(HouseAdKind kind, double seconds) {
    if (kind == HouseAdKind::None) return;
    // Frees an ad left over from a Close outside a frame before a new one is built.
    DropClosed();
    // An ad that is still up is replaced. This has to come before canvas_ is pointed at the new
    // canvas, or the old one could no longer be reached.
    if (GameObject* old = canvas_.Get()) engine_.Destroy(*old);
    // The full length of the ad, against which ShowTime measures progress; it must be set before
    // the ShowTime call below.
    seconds_ = seconds;
    Scene& scene = engine_.Scenes().PersistentScene();
    Canvas* canvas = UiFactory::CreateCanvas(scene, "HouseAdsCanvas", kSortOrder);
    canvas_.Reset(&canvas->GetGameObject());
    const char* name = kind == HouseAdKind::FullScreenAd ? kFullScreenAdName : kVideoName;
    // The shade takes every touch, so nothing under the ad can be pressed.
    Image* shade = UiFactory::CreateImage(scene, name, &canvas->GetGameObject(), RectLayout::FillScreen(), kShade);
    panel_.Reset(&shade->GetGameObject());
    Image* card = UiFactory::CreatePanel(scene, "AdCard", &shade->GetGameObject(),
                                         RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f), Vec2(kCardWidth, kCardHeight)),
                                         kCard, 28);
    if (kind == HouseAdKind::FullScreenAd) {
        BuildFullScreenAd(card->GetGameObject());
    } else {
        BuildVideo(card->GetGameObject());
    }
    // The builders leave the timer text empty, so this fills it in and sets the starting positions
    // without waiting for the first tick.
    ShowTime(kind, seconds);
}

void HouseAdsOverlay::BuildFullScreenAd(GameObject& card) {
    Scene& scene = card.GetScene();
    UiFactory::CreateText(scene, "AdTitle", &card, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -60.0f), Vec2(560.0f, 80.0f), Anchor::kCenter),
                          gameName_, 60.0f, Vec4(1.0f), TextAnchor::MiddleCenter, FontStyle::Bold)
        ->SetShadow(true);
    RectTransform* picture = UiFactory::CreateRect(scene, "AdPicture", &card,
                                                   RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, 40.0f), Vec2(440.0f, 170.0f)));
    BuildLocomotive(scene, picture->GetGameObject(), /*withRail=*/true);
    // This ad's locomotive stands still. Emptying the reference, like progress_ below, makes
    // ShowTime skip it and change only the timer text.
    picture_.Reset();
    UiFactory::CreateText(scene, "AdLine", &card, RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, -105.0f), Vec2(760.0f, 80.0f)),
                          "Nine locomotives, eleven routes.\nCan you keep the timetable?", 30.0f);
    Text* timer = UiFactory::CreateText(scene, kTimerName, &card,
                                        RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 36.0f), Vec2(500.0f, 44.0f), Anchor::kCenter),
                                        "", 28.0f, Vec4(0.85f, 0.92f, 1.0f, 1.0f));
    timer_.Reset(timer);
    progress_.Reset();
    ButtonStyle style;
    style.colour = Vec4(0.85f, 0.22f, 0.20f, 1.0f);
    style.fontSize = 28.0f;
    Button* close = UiFactory::CreateButton(scene, kCloseButtonName, &card,
                                            RectLayout::Anchored(Anchor::kTopRight, Vec2(-20.0f, -20.0f), Vec2(150.0f, 64.0f)),
                                            "Close", style);
    HouseAdsBackend* backend = &backend_;
    // The click goes to the backend and not straight to Close, so the backend's state and the
    // screen end together. The lambda holds a plain pointer, so the backend must live as long as
    // the button can be clicked.
    close->BindClick([backend](const std::string&) { backend->CloseFullScreenAd(); }, kCloseButtonName);
}

void HouseAdsOverlay::BuildVideo(GameObject& card) {
    Scene& scene = card.GetScene();
    UiFactory::CreateText(scene, "AdTitle", &card, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -55.0f), Vec2(760.0f, 70.0f), Anchor::kCenter),
                          "Rewarded video", 52.0f, Vec4(1.0f), TextAnchor::MiddleCenter, FontStyle::Bold)
        ->SetShadow(true);
    UiFactory::CreateText(scene, "AdLine", &card, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -108.0f), Vec2(760.0f, 40.0f), Anchor::kCenter),
                          "Watch to the end for your reward", 28.0f);
    // The "video": a locomotive that crosses the card as the time runs.
    constexpr float kScale = 0.75f;
    // The rail belongs to the card and not to the moving picture, so it stays put while the
    // locomotive runs along it. Its height is scaled like the picture: the wheels end at -70 *
    // 0.75 = -52.5, and a rail 6 thick centred at -55.5 has its top there too.
    UiFactory::CreatePanel(scene, "Rail", &card, RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, kRailY * kScale), Vec2(760.0f, 6.0f)),
                           kRail, 3)
        ->SetRaycastTarget(false);
    RectTransform* picture = UiFactory::CreateRect(scene, "AdPicture", &card,
                                                   RectLayout::Anchored(Anchor::kCenter, Vec2(-kTravel, 0.0f), Vec2(440.0f, 170.0f)));
    picture->GetTransform().SetLocalScale(Vec3(kScale, kScale, 1.0f));
    BuildLocomotive(scene, picture->GetGameObject(), /*withRail=*/false);
    picture_.Reset(picture);
    Image* track = UiFactory::CreatePanel(scene, "AdProgressTrack", &card,
                                          RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, -112.0f), Vec2(kBarWidth, 30.0f)), kTrack, 12);
    // Starts with no width and is anchored at the track's left end, so ShowTime only has to widen
    // it for the bar to grow to the right.
    Image* fill = UiFactory::CreatePanel(scene, kProgressName, &track->GetGameObject(),
                                         RectLayout::Anchored(Anchor::kLeft, Vec2(0.0f), Vec2(0.0f, 30.0f), Anchor::kLeft), kFill, 12);
    progress_.Reset(fill->GetGameObject().GetComponent<RectTransform>());
    Text* timer = UiFactory::CreateText(scene, kTimerName, &card,
                                        RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 36.0f), Vec2(500.0f, 44.0f), Anchor::kCenter),
                                        "", 28.0f, Vec4(0.85f, 0.92f, 1.0f, 1.0f));
    timer_.Reset(timer);
}

// Sets everything that depends on the time. In a 5 s video with 2 s left the share is 0.6: the
// text reads "Reward in 2", the bar is 360 of 600 wide and the locomotive stands at -200 + 400 *
// 0.6 = 40.
void HouseAdsOverlay::ShowTime(HouseAdKind kind, double secondsLeft) {
    if (Text* timer = timer_.Get()) {
        timer->SetText((kind == HouseAdKind::FullScreenAd ? "Closes in " : "Reward in ") + WholeSeconds(secondsLeft));
    }
    // An ad of zero length counts as finished, which also avoids dividing by zero.
    const double done = seconds_ > 0.0 ? 1.0 - secondsLeft / seconds_ : 1.0;
    // Clamped so that a time below 0 or above the full length cannot push the bar or the
    // locomotive past its ends.
    const float share = static_cast<float>(done < 0.0 ? 0.0 : (done > 1.0 ? 1.0 : done));
    if (RectTransform* bar = progress_.Get()) bar->SetSizeDelta(Vec2(kBarWidth * share, bar->SizeDelta().y));
    if (RectTransform* picture = picture_.Get()) {
        picture->SetAnchoredPosition(Vec2(-kTravel + 2.0f * kTravel * share, picture->AnchoredPosition().y));
    }
}

// One slot is enough: Close fills it only from canvas_, which only Open sets, and Open comes here
// first.
void HouseAdsOverlay::DropClosed() {
    if (GameObject* closed = closed_.Get()) engine_.Destroy(*closed);
    closed_.Reset();
}

void HouseAdsOverlay::Progress(HouseAdKind kind, double secondsLeft) { ShowTime(kind, secondsLeft); }

void HouseAdsOverlay::Close(HouseAdKind /*kind*/) {
    if (GameObject* canvas = canvas_.Get()) {
        // The close button's own click may be running: outside a frame the
        // engine would free it at once, so the ad is hidden now and freed later.
        canvas->SetActive(false);
        if (engine_.InFrame()) {
            engine_.Destroy(*canvas);
        } else {
            closed_.Reset(canvas);
        }
    }
    // With these empty, a late Progress call changes nothing and a second Close finds no canvas to
    // hide.
    canvas_.Reset();
    panel_.Reset();
    timer_.Reset();
    progress_.Reset();
    picture_.Reset();
}

void HouseAdsOverlay::ShowBanner() {
    // One banner at a time: a repeated call while it is up adds no second one.
    if (banner_) return;
    Scene* scene = engine_.Scenes().ActiveScene();
    if (scene == nullptr) {
        LogWarning("ads: no scene to show the banner in");
        return;
    }
    // One step below the ads in sort order, so an open ad covers the banner.
    Canvas* canvas = UiFactory::CreateCanvas(*scene, "HouseBannerCanvas", kSortOrder - 1);
    Image* banner = UiFactory::CreatePanel(*scene, kBannerName, &canvas->GetGameObject(),
                                           RectLayout::Anchored(Anchor::kTop, Vec2(0.0f), Vec2(kBannerWidth, kBannerHeight)), kBanner, 10);
    banner->SetRaycastTarget(false);
    Text* label = UiFactory::CreateText(*scene, "BannerText", &banner->GetGameObject(), RectLayout::Fill(4.0f),
                                        gameName_ + "  -  drive them all", 26.0f, Vec4(1.0f), TextAnchor::MiddleCenter,
                                        FontStyle::Bold);
    label->SetRaycastTarget(false);
    banner_.Reset(&banner->GetGameObject());
}

}  // namespace engine
