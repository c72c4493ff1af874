// The house ads on screen: the "HouseAd" panel with its "AdClose" button, the
// rewarded-video panel and the banner, run by the engine's frames, and the back
// key while they are up.

#include <gtest/gtest.h>

#include <memory>

#include "platform/ads/AdsBackends.h"
#include "platform/ads/AdsService.h"
#include "platform/ads/HouseAdsBackend.h"
#include "platform/ads/HouseAdsOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Settings.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

// Runs the house ads inside an engine with its UI and input systems and checks what a player would
// meet. The fixture installs the backend and loads an empty scene; a test asks the ads service to
// show something, runs a frame so that the overlay can build it, and looks the objects up by name.
// Time reaches the ads through engine frames, touches through the UI system and the back key
// through the input system. Results come from the objects found, the backend's state and the
// reward counter.
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kGameName = "Copperwhistle";

struct OverlayTest : ::testing::Test {
    OverlayTest() {
        engine.GetServices().Set<Screen>(std::make_shared<Screen>());
        input = &engine.AddSystem(std::make_unique<InputSystem>());
        ui = &engine.AddSystem(std::make_unique<UiSystem>());
        // The tests read objects, texts and rectangles, not pixels, so nothing has to be drawn.
        ui->SetDrawEnabled(false);
        ads = &InstallAdsBackend(engine, /*noAds=*/false, Settings{}, kGameName);
        // Null if the installer chose another backend; the first test asserts that it did not,
        // while others use the pointer directly.
        house = dynamic_cast<HouseAdsBackend*>(ads);
        ads->OnVideoRewarded().AddListener([this] { ++rewards; });
        // Both scenes are empty, so whatever a lookup finds was made by the ads or by the test
        // itself.
        engine.Scenes().Register("A", [](Scene&) {});
        engine.Scenes().Register("B", [](Scene&) {});
        engine.Scenes().LoadScene("A");
    }
    void RunSeconds(double seconds) {
        // Adding a half rounds to the nearest frame; plain truncation would lose one whenever the
        // product lands just under a whole number.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    /// A touch that goes down and up at the centre of `object`'s rectangle.
    void Tap(GameObject& object) {
        const UiRect r = object.GetComponent<RectTransform>()->ScreenRect();
        const Vec2 at = (r.min + r.max) * 0.5f;
        ui->PointerDown(engine, 1, at);
        ui->PointerUp(engine, 1, at);
    }
    GameObject* Find(const char* name) { return engine.Scenes().Find(name); }

    /// The back key goes down for a frame and up in the next.
    void PressBack() {
        // The release gets a frame of its own, so a second call counts as a new press and not as a
        // key still held.
        input->InjectKey(Key::Back, true);
        engine.Frame(kFrame);
        input->InjectKey(Key::Back, false);
        engine.Frame(kFrame);
    }

    // Owns the systems moved into it; the pointers below only borrow them and are valid as long as
    // the engine lives.
    Engine engine;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    AdsService* ads = nullptr;
    HouseAdsBackend* house = nullptr;
    int rewards = 0;
};

TEST_F(OverlayTest, FullScreenAdIsAPanelThatClosesItselfAfterItsSecondsEvenWhenTheGameIsFrozen) {
    ASSERT_NE(house, nullptr);
    // With a scale of zero game time stands still, so the ad can close only if its clock runs on
    // real time.
    engine.Clock().SetTimeScale(0.0);  // a pop-up has frozen the game
    ads->ShowFullScreenAd();
    engine.Frame(kFrame);
    GameObject* panel = Find(HouseAdsOverlay::kFullScreenAdName);
    ASSERT_NE(panel, nullptr);
    // Living in the persistent scene is what lets the panel survive a scene change.
    EXPECT_EQ(&panel->GetScene(), &engine.Scenes().PersistentScene());
    EXPECT_NE(Find(HouseAdsOverlay::kCloseButtonName), nullptr);
    // One frame has run already, so this makes 295 of the 300; the 12 frames of the next step
    // carry the ad past its end.
    RunSeconds(4.9);
    EXPECT_NE(Find(HouseAdsOverlay::kFullScreenAdName), nullptr);
    RunSeconds(0.2);
    EXPECT_EQ(Find(HouseAdsOverlay::kFullScreenAdName), nullptr);
    EXPECT_TRUE(ads->FullScreenAdReady());
}

TEST_F(OverlayTest, FullScreenAdOutlivesASceneChangeUnderIt) {
    ads->ShowFullScreenAd();
    engine.Frame(kFrame);
    engine.Scenes().LoadScene("B");
    engine.Frame(kFrame);
    // Confirms that the change took place, or the panel's survival would prove nothing.
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "B");
    EXPECT_NE(Find(HouseAdsOverlay::kFullScreenAdName), nullptr);
}

TEST_F(OverlayTest, CloseButtonEndsTheAdAndTheAdTakesTouchesMeantForTheGame) {
    Scene& scene = *engine.Scenes().ActiveScene();
    Canvas* canvas = UiFactory::CreateCanvas(scene);
    // Large and centred, so a tap in the middle of the ad would reach it if the panel let touches
    // through.
    Button* gameButton = UiFactory::CreateButton(scene, "Next", &canvas->GetGameObject(),
                                                 RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f), Vec2(1200.0f, 700.0f)),
                                                 "Next");
    int gameClicks = 0;
    gameButton->OnClick().AddListener([&] { ++gameClicks; });
    ads->ShowFullScreenAd();
    engine.Frame(kFrame);
    Tap(*Find(HouseAdsOverlay::kFullScreenAdName));
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(house->Showing(), HouseAdKind::FullScreenAd);

    Tap(*Find(HouseAdsOverlay::kCloseButtonName));
    EXPECT_EQ(house->Showing(), HouseAdKind::None);
    // The backend is done as soon as the button is tapped, but the panel is looked for only after
    // another frame has let the overlay follow.
    engine.Frame(kFrame);
    EXPECT_EQ(Find(HouseAdsOverlay::kFullScreenAdName), nullptr);
    // The same button now answers, which shows that the earlier silence came from the ad and not
    // from a dead button.
    Tap(gameButton->GetGameObject());
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(OverlayTest, RewardedVideoCountsDownThenRewardsOnceAndCloses) {
    ads->PlayRewardedVideo();
    engine.Frame(kFrame);
    GameObject* panel = Find(HouseAdsOverlay::kVideoName);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Find(HouseAdsOverlay::kCloseButtonName), nullptr);
    // These look their object up on every call and do not check for null, so they may be used only
    // while the video is up.
    auto timerText = [&] { return Find(HouseAdsOverlay::kTimerName)->GetComponent<Text>()->GetText(); };
    auto progress = [&] { return Find(HouseAdsOverlay::kProgressName)->GetComponent<RectTransform>()->SizeDelta().x; };
    auto pictureX = [&] { return Find("AdPicture")->GetComponent<RectTransform>()->AnchoredPosition().x; };
    // The remaining time is rounded up to whole seconds. After 1 frame 4.98 are left, shown as 5;
    // after 151 frames 2.48, shown as 3; after 271 frames 0.48, shown as 1.
    EXPECT_EQ(timerText(), "Reward in 5");
    const float startX = pictureX();
    RunSeconds(2.5);
    EXPECT_EQ(timerText(), "Reward in 3");
    EXPECT_GT(progress(), 0.0f);
    EXPECT_GT(pictureX(), startX);  // the video's locomotive runs across the card
    RunSeconds(2.0);
    EXPECT_EQ(timerText(), "Reward in 1");
    EXPECT_EQ(rewards, 0);
    RunSeconds(0.6);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Find(HouseAdsOverlay::kVideoName), nullptr);
    // Longer than a whole video, so a reward that repeated or a video that restarted would show up
    // here.
    RunSeconds(6.0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(OverlayTest, BannerSitsInTheSceneThatRevealedItAndLetsTouchesThrough) {
    ads->PrepareTopBanner();
    ads->RevealBanner();
    engine.Frame(kFrame);
    GameObject* banner = Find(HouseAdsOverlay::kBannerName);
    ASSERT_NE(banner, nullptr);
    // Unlike the full-screen panel the banner belongs to the active scene, and so it disappears
    // when scene B replaces it.
    EXPECT_EQ(&banner->GetScene(), engine.Scenes().ActiveScene());
    const UiRect r = banner->GetComponent<RectTransform>()->ScreenRect();
    // A miss at the banner's own centre means that touches there go on to the game.
    EXPECT_FALSE(ui->HitTest(engine, (r.min + r.max) * 0.5f));
    engine.Scenes().LoadScene("B");
    engine.Frame(kFrame);
    EXPECT_EQ(Find(HouseAdsOverlay::kBannerName), nullptr);
}

TEST_F(OverlayTest, FullScreenAdAndBannerNameTheGameTheyAdvertise) {
    ads->ShowFullScreenAd();
    ads->PrepareTopBanner();
    ads->RevealBanner();
    engine.Frame(kFrame);
    GameObject* title = Find("AdTitle");
    GameObject* banner = Find("BannerText");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->GetText(), kGameName);
    // A backward search limited to position 0 can match only at the very start, so this tests that
    // the text begins with the name.
    EXPECT_EQ(banner->GetComponent<Text>()->GetText().rfind(kGameName, 0), 0u) << banner->GetComponent<Text>()->GetText();
}

TEST_F(OverlayTest, BackKeyClosesAFullScreenAdLeavesAVideoPlayingAndNeverReachesTheSceneUnderThem) {
    int sceneBacks = 0;
    // Stands in for a scene's own back handler; it must stay silent while an ad is up.
    input->BindKey(Key::Back, [&sceneBacks] { ++sceneBacks; });

    ads->PlayRewardedVideo();
    engine.Frame(kFrame);
    PressBack();
    EXPECT_NE(Find(HouseAdsOverlay::kVideoName), nullptr) << "a rewarded video plays to its end";
    EXPECT_EQ(sceneBacks, 0);
    // With the frames already run this passes the 300th, so the back key neither stopped nor
    // delayed the video.
    RunSeconds(5.0);
    EXPECT_EQ(rewards, 1) << "the video watched through still pays";

    ads->ShowFullScreenAd();
    engine.Frame(kFrame);
    PressBack();
    EXPECT_EQ(Find(HouseAdsOverlay::kFullScreenAdName), nullptr);
    EXPECT_EQ(sceneBacks, 0);

    // Proves that the binding works at all; without this press the zeros above could come from a
    // key that never arrives.
    PressBack();
    EXPECT_EQ(sceneBacks, 1) << "with no ad up the key is the scene's";
}

TEST(InstallAdsBackendTest, NoAdsRegistersTheNeverReadyBackend) {
    Engine engine;
    AdsService& ads = InstallAdsBackend(engine, /*noAds=*/true, Settings{});
    // The returned reference and the registered service must be one object, or the game and the
    // installer's caller would talk to different backends.
    EXPECT_EQ(engine.GetServices().Get<AdsService>(), &ads);
    EXPECT_FALSE(ads.FullScreenAdReady());
    EXPECT_FALSE(ads.RewardedVideoReady());
}

}  // namespace
