// The house ads' logic (readiness, timing, rewards, pause) through a recording
// presenter, and the never-ready backend.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdsBackends.h"
#include "platform/ads/HouseAdsBackend.h"
#include "platform/ads/HouseAdsPresenter.h"
#include "platform/ads/NoAdsBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

using namespace engine;

namespace {

// Drives the house ads with hand-made ticks instead of an engine, so a test decides exactly how
// much ad time has passed. The fixture joins one backend to a recording presenter and a reward
// counter. Showing an ad opens it on the presenter, ticks run its clock down, and the closing tick
// empties Showing() and, for a video, raises the reward. Outcomes are read from the presenter's
// log, the counter and the backend's own queries. The tests after the fixture's cover key format,
// ad length, the backend that is never ready and the choice between the two.
constexpr double kFrame = 1.0 / 60.0;

/// Writes what the backend asks it to show.
class RecordingPresenter : public HouseAdsPresenter {
public:
    void Open(HouseAdKind kind, double seconds) override {
        // The cast drops any fraction, so 5.0 seconds is logged as "open ad 5" and the logs
        // compare as plain text.
        log.push_back(std::string("open ") + Name(kind) + " " + std::to_string(static_cast<int>(seconds)));
    }
    // Kept out of the log on purpose of the exact log comparisons: an entry for each tick would
    // swamp the open and close pairs.
    void Progress(HouseAdKind, double secondsLeft) override { lastSecondsLeft = secondsLeft; }
    void Close(HouseAdKind kind) override { log.push_back(std::string("close ") + Name(kind)); }
    void ShowBanner() override { log.push_back("banner"); }

    static const char* Name(HouseAdKind kind) {
        return kind == HouseAdKind::FullScreenAd ? "ad" : (kind == HouseAdKind::RewardedVideo ? "video" : "none");
    }
    std::vector<std::string> log;
    double lastSecondsLeft = -1.0;
};

struct HouseAdsTest : ::testing::Test {
    HouseAdsTest() {
        backend.SetPresenter(&presenter);
        backend.OnVideoRewarded().AddListener([this] { ++rewards; });
    }
    /// Ticks `frames` headless frames; returns the frame (1-based) in which the open ad closed, or 0.
    int RunFrames(int frames) {
        // Counting from 1 leaves 0 free to mean "still open". With nothing open at the start the
        // first tick already returns 1, so that result alone does not prove that an ad has closed.
        for (int i = 1; i <= frames; ++i) {
            backend.Tick(kFrame);
            if (backend.Showing() == HouseAdKind::None) return i;
        }
        return 0;
    }
    // Declared before the backend, which holds a plain pointer to it: members are destroyed in
    // reverse order, so the presenter outlives its user.
    RecordingPresenter presenter;
    HouseAdsBackend backend{5.0};
    int rewards = 0;
};

using Log = std::vector<std::string>;

TEST_F(HouseAdsTest, ReadyWhileNothingIsOnScreenAndNotWhileAnAdRuns) {
    EXPECT_TRUE(backend.FullScreenAdReady());
    EXPECT_TRUE(backend.RewardedVideoReady());
    backend.ShowFullScreenAd();
    EXPECT_FALSE(backend.FullScreenAdReady());
    EXPECT_FALSE(backend.RewardedVideoReady());
    LogCapture capture;
    backend.PlayRewardedVideo();  // refused: one ad at a time
    EXPECT_EQ(backend.Showing(), HouseAdKind::FullScreenAd);
    EXPECT_EQ(capture.Count("while another ad"), 1);
    // 400 is only an upper limit; the five-second ad closes at frame 300 and RunFrames returns
    // there.
    RunFrames(400);
    EXPECT_TRUE(backend.FullScreenAdReady());
    EXPECT_EQ(presenter.log, (Log{"open ad 5", "close ad"}));
}

TEST_F(HouseAdsTest, AdsRunTheirSecondsOfRealTime) {
    struct Case {
        double seconds;
        int closingFrame;  // at 60 frames a second
    };
    // The closing frame is seconds times 60, so 0.5 gives 30. A length of zero gives 1 because the
    // loop looks at the state only after a tick. Sixtieths are not exact in binary, and their
    // rounding must not push the close a frame later.
    for (const Case c : {Case{5.0, 300}, Case{1.0, 60}, Case{0.5, 30}, Case{0.0, 1}}) {
        SCOPED_TRACE(c.seconds);
        HouseAdsBackend b(c.seconds);
        b.ShowFullScreenAd();
        int closed = 0;
        for (int i = 1; i <= 1000 && closed == 0; ++i) {
            b.Tick(kFrame);
            if (b.Showing() == HouseAdKind::None) closed = i;
        }
        EXPECT_EQ(closed, c.closingFrame);
    }
}

TEST_F(HouseAdsTest, RewardedVideoRewardsOnceWhenItHasRunToItsEnd) {
    backend.PlayRewardedVideo();
    // After 299 of 300 frames one sixtieth of a second is left, which is what the presenter must
    // have heard last, and nothing has been paid yet.
    EXPECT_EQ(RunFrames(299), 0);
    EXPECT_EQ(rewards, 0);
    EXPECT_NEAR(presenter.lastSecondsLeft, kFrame, 1e-6);
    // RunFrames counts afresh on each call, so the 300th frame of the video is reported as 1 here.
    EXPECT_EQ(RunFrames(1), 1);
    EXPECT_EQ(rewards, 1);
    RunFrames(600);  // nothing open: no more rewards
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(backend.VideosRewarded(), 1);
    EXPECT_EQ(presenter.log, (Log{"open video 5", "close video"}));

    // The single reward is per showing, not per backend: playing again pays again.
    backend.PlayRewardedVideo();
    RunFrames(300);
    EXPECT_EQ(rewards, 2);
}

TEST_F(HouseAdsTest, ListenerFindsTheServiceReadyAgainWhenTheRewardArrives) {
    bool readyInHandler = false;
    // The handler calls back into the backend in the middle of the event. It sees a ready service
    // only if the finished video is cleared before the listeners are called, which lets a game
    // start the next video from its reward handler.
    backend.OnVideoRewarded().AddListener([&] { readyInHandler = backend.RewardedVideoReady(); });
    backend.PlayRewardedVideo();
    RunFrames(300);
    EXPECT_TRUE(readyInHandler);
}

TEST_F(HouseAdsTest, FullScreenAdClosesEarlyWithItsButtonAndAVideoDoesNot) {
    backend.ShowFullScreenAd();
    RunFrames(60);
    backend.CloseFullScreenAd();
    EXPECT_EQ(backend.Showing(), HouseAdKind::None);
    EXPECT_EQ(presenter.log, (Log{"open ad 5", "close ad"}));

    backend.PlayRewardedVideo();
    // The call must leave a video untouched. The full 300 frames that follow show that its clock
    // was not shortened either.
    backend.CloseFullScreenAd();
    EXPECT_EQ(backend.Showing(), HouseAdKind::RewardedVideo);
    EXPECT_EQ(RunFrames(300), 300);
    EXPECT_EQ(rewards, 1);
}

TEST_F(HouseAdsTest, TheClockIsHeldWhileTheAppIsInTheBackground) {
    backend.PlayRewardedVideo();
    // Half of the video, 2.5 seconds, is used up here. The 1000 paused frames would be more than
    // enough to finish it, yet after the resume exactly the other 150 are still needed.
    RunFrames(150);
    backend.NotifyPause(true);
    EXPECT_EQ(RunFrames(1000), 0);
    EXPECT_EQ(rewards, 0);
    backend.NotifyPause(false);
    EXPECT_EQ(RunFrames(200), 150);
    EXPECT_EQ(rewards, 1);
}

TEST_F(HouseAdsTest, DeadListenerOwnerIsDropped) {
    int owned = 0;
    {
        Object owner;
        // The second argument ties the listener to the life of the owner object, so no removal
        // call is needed when the owner goes.
        backend.OnVideoRewarded().AddListener([&] { ++owned; }, &owner);
        EXPECT_EQ(backend.OnVideoRewarded().ListenerCount(), 2u);
    }
    // The count has fallen before another reward is raised; the one left is the fixture's own
    // listener.
    EXPECT_EQ(backend.OnVideoRewarded().ListenerCount(), 1u);
    backend.PlayRewardedVideo();
    RunFrames(300);
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(HouseAdsTest, RemovedListenerHearsNothing) {
    int heard = 0;
    const int id = backend.OnVideoRewarded().AddListener([&] { ++heard; });
    backend.OnVideoRewarded().RemoveListener(id);
    backend.PlayRewardedVideo();
    RunFrames(300);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(HouseAdsTest, BannerShowsOnlyOncePrepared) {
    LogCapture capture;
    // Revealing too early is refused with a log message and is not remembered, so the banner must
    // be revealed again after it is prepared.
    backend.RevealBanner();
    EXPECT_FALSE(backend.BannerShown());
    EXPECT_EQ(capture.Count("before it was prepared"), 1);
    backend.PrepareTopBanner();
    backend.RevealBanner();
    EXPECT_TRUE(backend.BannerShown());
    EXPECT_EQ(presenter.log, (Log{"banner"}));
}

TEST_F(HouseAdsTest, StartChecksTheKeyWithoutLoggingIt) {
    LogCapture capture;
    backend.Start("zz-secret-key");
    backend.Start("5ea7c0de");  // a later call is harmless
    EXPECT_TRUE(backend.IsStarted());
    // The counts span both calls: one complaint about the malformed key, one start message, and
    // the key's own text nowhere in the log.
    EXPECT_EQ(capture.Count("not 8 hexadecimal"), 1);
    EXPECT_EQ(capture.Count("zz-secret-key"), 0);
    EXPECT_EQ(capture.Count("house ads started"), 1);
}

TEST(HouseAdsKeyTest, WellFormedKeysAreEightHexDigits) {
    struct Case {
        const char* key;
        bool ok;
    };
    // Letters of either case pass. Seven digits, nine digits and a "g" in an otherwise right
    // length all fail, so both length and content are checked.
    for (const Case c : {Case{"5ea7c0de", true}, Case{"ABCDEF01", true}, Case{"5ea7c0d", false},
                         Case{"5ea7c0dea", false}, Case{"5ea7c0dg", false}, Case{"", false}}) {
        EXPECT_EQ(HouseAdsBackend::IsWellFormedAppKey(c.key), c.ok) << c.key;
    }
}

TEST(HouseAdsSecondsTest, NegativeCountsAsZeroAndNotANumberAsTheDefault) {
    EXPECT_EQ(HouseAdsBackend(-3.0).AdSeconds(), 0.0);
    // Not-a-number compares false with everything, so a plain "less than zero" check would let it
    // through; it needs a case of its own.
    EXPECT_EQ(HouseAdsBackend(std::nan("")).AdSeconds(), HouseAdsBackend::kDefaultAdSeconds);
    EXPECT_EQ(HouseAdsBackend(2.5).AdSeconds(), 2.5);
}

TEST(NoAdsBackendTest, NeverReadyAndNeverRewards) {
    NoAdsBackend ads;
    int rewards = 0;
    ads.OnVideoRewarded().AddListener([&] { ++rewards; });
    ads.Start("5ea7c0de");
    ads.PrepareFullScreenAd();
    EXPECT_FALSE(ads.FullScreenAdReady());
    EXPECT_FALSE(ads.RewardedVideoReady());
    // Showing without being ready must be harmless here, so callers need no special path for a
    // build without ads.
    ads.ShowFullScreenAd();
    ads.PlayRewardedVideo();
    ads.PrepareTopBanner();
    ads.RevealBanner();
    EXPECT_FALSE(ads.FullScreenAdReady());
    EXPECT_EQ(rewards, 0);
}

TEST(MakeAdsBackendTest, NoAdsGivesTheNeverReadyBackendAndOtherwiseHouseAdsOfTheSettingsLength) {
    Settings settings;
    settings.house_ads_seconds = 3.0;
    auto none = MakeAdsBackend(true, settings);
    EXPECT_NE(dynamic_cast<NoAdsBackend*>(none.get()), nullptr);
    auto house = MakeAdsBackend(false, settings);
    auto* h = dynamic_cast<HouseAdsBackend*>(house.get());
    // Stops the test on a null cast, since the next line goes through the pointer.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->AdSeconds(), 3.0);
    EXPECT_TRUE(house->RewardedVideoReady());
}

}  // namespace
