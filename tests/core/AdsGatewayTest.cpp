// The game's gateway to the ads service, and the start-up component that starts
// the service with the key from the settings.

#include <gtest/gtest.h>

#include <memory>

#include "core/AdsGateway.h"
#include "core/MyAppStart.h"
#include "platform/ads/HouseAdsBackend.h"
#include "platform/ads/NoAdsBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The fixture sets no ads service itself: a test calls UseHouseAds or sets its own, and without
// that the gateway runs with none.
struct AdsGatewayTest : ::testing::Test {
    AdsGatewayTest() {
        engine.Scenes().Register("Level", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Level");
    }
    void UseHouseAds() { engine.GetServices().Set<engine::AdsService>(house); }
    // Ticks 300 steps of 1/60 s, 5 s in all, the same figure that house is built with. The backend
    // is ticked directly, so no engine frame runs meanwhile.
    void PlayVideoToItsEnd() {
        AdsGateway::playRewardedVideo();
        for (int i = 0; i < 300; ++i) house->Tick(kFrame);
    }
    engine::Engine engine;
    std::shared_ptr<engine::HouseAdsBackend> house = std::make_shared<engine::HouseAdsBackend>(5.0);
};

TEST_F(AdsGatewayTest, WithoutAServiceNothingIsReadyAndEveryCallIsHarmless) {
    AdsGateway::start("5ea7c0de");
    AdsGateway::notifyPause(true);
    AdsGateway::prepareFullScreenAd();
    AdsGateway::showFullScreenAd();
    AdsGateway::playRewardedVideo();
    AdsGateway::prepareTopBanner();
    AdsGateway::revealBanner();
    EXPECT_FALSE(AdsGateway::fullScreenAdReady());
    EXPECT_FALSE(AdsGateway::rewardedVideoReady());
    // An id of 0 marks a listener that was not added, as the count below confirms; with a service
    // set, HandlerCanBeRemoved expects an id other than 0.
    EXPECT_EQ(AdsGateway::onVideoRewarded.AddListener([] {}), 0);
    EXPECT_EQ(AdsGateway::onVideoRewarded.ListenerCount(), 0u);
}

TEST_F(AdsGatewayTest, ReadinessFollowsTheService) {
    struct Case {
        bool noAds;
        bool ready;
    };
    // Both cases run on one engine, the second service taking the place of the first, so readiness
    // has to be asked of the current service each time and not remembered.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        std::shared_ptr<engine::AdsService> service;
        if (c.noAds) {
            service = std::make_shared<engine::NoAdsBackend>();
        } else {
            service = std::make_shared<engine::HouseAdsBackend>();
        }
        engine.GetServices().Set<engine::AdsService>(service);
        EXPECT_EQ(AdsGateway::fullScreenAdReady(), c.ready);
        EXPECT_EQ(AdsGateway::rewardedVideoReady(), c.ready);
    }
}

TEST_F(AdsGatewayTest, RewardArrivesOncePerVideoAndStopsWithItsOwner) {
    UseHouseAds();
    engine::GameObject* level = engine.Scenes().ActiveScene()->CreateObject("TrainController");
    auto* owner = level->AddComponent<engine::Component>();
    int coins = 0;
    // Passing owner ties the listener to that component: destroying the level's object further
    // down must remove it without a call to RemoveListener.
    AdsGateway::onVideoRewarded.AddListener([&] { coins += 1000; }, owner);
    ASSERT_TRUE(AdsGateway::rewardedVideoReady());
    PlayVideoToItsEnd();
    EXPECT_EQ(coins, 1000);
    // Ten more seconds without a new video must add nothing; a reward paid again on later ticks
    // would show up here.
    for (int i = 0; i < 600; ++i) house->Tick(kFrame);
    EXPECT_EQ(coins, 1000);
    PlayVideoToItsEnd();
    EXPECT_EQ(coins, 2000);

    engine.DestroyImmediate(*level);  // the level has gone: its handler must not run
    PlayVideoToItsEnd();
    EXPECT_EQ(coins, 2000);
    EXPECT_EQ(AdsGateway::onVideoRewarded.ListenerCount(), 0u);
}

TEST_F(AdsGatewayTest, HandlerCanBeRemoved) {
    UseHouseAds();
    int heard = 0;
    const int id = AdsGateway::onVideoRewarded.AddListener([&] { ++heard; });
    EXPECT_NE(id, 0);
    AdsGateway::onVideoRewarded.RemoveListener(id);
    PlayVideoToItsEnd();
    EXPECT_EQ(heard, 0);
    // The backend did reward the video, so heard stays at 0 because the listener was removed and
    // not because the video never finished.
    EXPECT_EQ(house->VideosRewarded(), 1);
}

TEST_F(AdsGatewayTest, FullScreenAdGoesThroughToTheService) {
    UseHouseAds();
    AdsGateway::prepareFullScreenAd();
    EXPECT_EQ(house->PrepareCount(), 1);
    ASSERT_TRUE(AdsGateway::fullScreenAdReady());
    AdsGateway::showFullScreenAd();
    EXPECT_EQ(house->Showing(), engine::HouseAdKind::FullScreenAd);
    // Readiness drops once the ad is on show, so a caller has to ask again before showing another.
    EXPECT_FALSE(AdsGateway::fullScreenAdReady());
}

TEST_F(AdsGatewayTest, MyAppStartStartsTheServiceWithTheKeyFromTheSettingsAndForwardsPause) {
    UseHouseAds();
    auto settings = std::make_shared<engine::Settings>();
    settings->ads_app_key = "0badf00d";
    engine.GetServices().Set<engine::Settings>(settings);
    auto* starter = engine.Scenes().ActiveScene()->CreateObject("AppStart")->AddComponent<MyAppStart>();
    // Adding the component does not start the service; the first frame does, and by then appKey
    // holds the key from the settings.
    EXPECT_FALSE(house->IsStarted());
    engine.Frame(kFrame);
    EXPECT_TRUE(house->IsStarted());
    EXPECT_EQ(starter->appKey, "0badf00d");

    EXPECT_EQ(MyAppStart::ForwardApplicationPause(engine, true), 1);
    EXPECT_TRUE(house->IsPaused());
    MyAppStart::ForwardApplicationPause(engine, false);
    EXPECT_FALSE(house->IsPaused());
}

}  // namespace
