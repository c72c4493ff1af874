// Whole-game runs of the garage, headless, by taps: buying the second
// locomotive and driving Level1 with it, too few coins, unlocking by three
// rewarded videos, and a double tap on BUY.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

using Result = test_support::GameResult;

/// A profile folder of its own for one test, removed with it; house ads play for one second.
struct Profile {
    // The folder member is built before this body runs, so its path is ready. The unnamed stream
    // closes at the end of the statement, which puts the settings on disk before a game starts.
    Profile() { std::ofstream(folder.File("settings.json")) << R"({ "house_ads_seconds": 1 })"; }
    test_support::TempFolder folder{"trainsim-garage"};
};

/// Runs `script` in `profile`, starting in `scene`; house ads play for one second.
Result RunIn(const Profile& profile, const std::string& script, const std::string& scene = "TrainSelection") {
    // Without a binary the tests fail rather than skip: status -1 misses the expected 0, and the
    // message is printed as the run's output.
    if (test_support::GameBinary().empty()) return {-1, "TRAINSIM_BINARY is not set"};
    // Opening the file empties it, so a second run in the same profile replaces the first one's
    // script and leaves the other files in the folder alone.
    std::ofstream(profile.folder.File("run.txt")) << script;
    // The paths are quoted because they may hold spaces; `scene` goes in bare and has to be a
    // single word.
    return test_support::RunGame("--headless --profile '" + profile.folder.Path().string() + "' --scene " + scene +
                                 " --settings '" + profile.folder.File("settings.json") + "' --script '" +
                                 profile.folder.File("run.txt") + "'");
}

/// Runs `script` in a fresh profile.
Result RunGame(const std::string& script, const std::string& scene = "TrainSelection") {
    // The profile is deleted when this function returns, so nothing saved carries over to another
    // call. A test that needs two starts on the same saved data keeps its own Profile and calls
    // RunIn.
    const Profile profile;
    return RunIn(profile, script, scene);
}

// The coins trace the whole run: 1000 at the start, 8000 after the channel reward of 7000, 5000
// after the price of 3000, and 6000 once the level is completed. In TRAINS the second of the nine
// fields turns from 0 to 1 with the purchase. This run starts in Menu, not in the default scene.
TEST(GarageRun, BuyTheSecondLocomotiveAndDriveLevel1WithIt) {
    // The channel reward pays for it; the level then runs with that locomotive.
    const Result r = RunGame(
        "wait-scene Menu 2\n"
        "wait-active DailyReward 1\n"  // a fresh profile's first prize waits
        "wait 0.6\n"
        "tap CloseReward\n"
        "tap Play\n"
        "wait-scene TrainSelection 10\n"
        "expect-text totalCoins 1000\n"
        "tap youtubeBTN\n"
        "wait 0.1\n"
        "expect-inactive youtubeBTN\n"
        "expect-key TotalCoins 8000\n"
        "tap rightArrow\n"
        "wait 0.5\n"
        "expect-text trainCost 3000\n"
        "expect-inactive playBtn\n"
        "tap buyBtn\n"
        "wait 0.5\n"
        "expect-key TRAINS 1#1#0#0#0#0#0#0#0\n"
        "expect-key TotalCoins 5000\n"
        "expect-text totalCoins 5000\n"
        "expect-inactive buyBtn\n"
        "wait-active playBtn 2\n"
        "tap playBtn\n"
        "wait-scene Loading 2\n"
        "wait-scene LevelSelection 10\n"
        "tap Level1\n"
        "wait-scene Level1 10\n"
        "wait-active Train_2 2\n"
        "expect-inactive Train_1\n"
        "autopilot on\n"
        "wait-active LC_PopUp 120\n"
        "expect-key TotalCoins 6000\n",
        "Menu");
    // The game's output is added to the failure message, as the status alone would not tell which
    // step of the script failed.
    EXPECT_EQ(r.status, 0) << r.output;
}

// A fresh profile has 1000 coins and the second locomotive costs 3000. The panel NEC has to go
// away by itself, as nothing is tapped between the two waits; only then are the coins, the
// ownership and the lock compared with the starting state.
TEST(GarageRun, TooFewCoinsShowThePanelAndChangeNothing) {
    const Result r = RunGame(
        "wait 0.5\n"
        "tap rightArrow\n"
        "wait 0.5\n"
        "tap buyBtn\n"
        "wait-active NEC 2\n"
        "wait-inactive NEC 6\n"
        "expect-key TotalCoins 1000\n"
        "expect-key TRAINS 1#0#0#0#0#0#0#0#0\n"
        "expect-text totalCoins 1000\n"
        "expect-active buyBtn\n"
        "expect-active lockTexture\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

// Each round first waits for HouseVideo to appear and then for it to go. Waiting only for it to be
// inactive could succeed before the video had started, and the next tap would come too early. The
// coins stay at 1000, so the unlock costs nothing, and the stored count ends at 0.
TEST(GarageRun, ThreeWatchedVideosUnlockTheSecondLocomotive) {
    const Result r = RunGame(
        "wait 0.5\n"
        "tap rightArrow\n"
        "wait 0.5\n"
        "expect-text videoad_count_text \"Watch 3 Videos to Unlock!\"\n"
        "tap WatchVideoForUnlock\n"
        "wait-active HouseVideo 2\n"
        "wait-inactive HouseVideo 5\n"
        "expect-text videoad_count_text \"Watch 2 Videos to Unlock!\"\n"
        "tap WatchVideoForUnlock\n"
        "wait-active HouseVideo 2\n"
        "wait-inactive HouseVideo 5\n"
        "tap WatchVideoForUnlock\n"
        "wait-active HouseVideo 2\n"
        "wait-inactive HouseVideo 5\n"
        "wait 0.2\n"
        "expect-key TRAINS 1#1#0#0#0#0#0#0#0\n"
        "expect-key Train2_video_count 0\n"
        "expect-key TotalCoins 1000\n"
        "expect-active playBtn\n"
        "expect-inactive videoCountOBJ\n"
        "expect-inactive lockTexture\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

// There is no wait between the two taps. With 1000 + 7000 = 8000 coins, one charge of 3000 leaves
// 5000; a second would leave 2000, so the balance tells the two apart.
TEST(GarageRun, ADoubleTapOnBuyChargesOnce) {
    const Result r = RunGame(
        "wait 0.5\n"
        "tap youtubeBTN\n"
        "tap rightArrow\n"
        "wait 0.5\n"
        "tap buyBtn\n"
        "tap buyBtn\n"
        "wait 1\n"
        "expect-key TRAINS 1#1#0#0#0#0#0#0#0\n"
        "expect-key TotalCoins 5000\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

// BUY is tapped straight after the second arrow, while the card still belongs to the locomotive at
// 3000. A balance of 5000 proves that price was paid, as the next one's 5000 would have left 3000.
// Later the card shows the next locomotive, still for sale, and the left arrow leads back to the
// one now owned.
TEST(GarageRun, BuyRightAfterAnArrowPaysForTheLocomotiveTheCardShowed) {
    const Result r = RunGame(
        "wait 0.5\n"
        "tap youtubeBTN\n"
        "tap rightArrow\n"
        "wait 0.5\n"
        "expect-text trainCost 3000\n"
        "tap rightArrow\n"
        "tap buyBtn\n"
        "wait 1.5\n"
        "expect-key TRAINS 1#1#0#0#0#0#0#0#0\n"
        "expect-key TotalCoins 5000\n"
        "expect-text trainCost 5000\n"
        "expect-active buyBtn\n"
        "tap leftArrow\n"
        "wait-active playBtn 2\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

// The swipe starts and ends at the same point, so it touches a place on the screen whatever is
// there, where `tap` goes by a widget's name. The 0.4 wait sets the moment of the second touch,
// and the scene must still be TrainSelection afterwards.
TEST(GarageRun, ASecondTapWhereBuyWasStartsNoLevel) {
    // BUY sits at the bottom middle of the 1280 × 720 window, where PLAY comes
    // once the purchase has shown; the second tap lands there in between.
    const Result r = RunGame(
        "wait 0.5\n"
        "tap youtubeBTN\n"
        "tap rightArrow\n"
        "wait 0.5\n"
        "tap buyBtn\n"
        "wait 0.4\n"
        "swipe 640 652 640 652 0\n"
        "wait 1.5\n"
        "expect-scene TrainSelection\n"
        "expect-key TRAINS 1#1#0#0#0#0#0#0#0\n"
        "expect-key TotalCoins 5000\n"
        "expect-active playBtn\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

// The pop-up has to close before the video is waited for. Both the saved key and the label on
// screen must then show 1000 + 1000 = 2000, so a reward that is stored but not displayed fails
// too.
TEST(GarageRun, TheFreeCoinsVideoPaysAThousand) {
    const Result r = RunGame(
        "wait 0.5\n"
        "tap BTN_FreeCoins\n"
        "wait-active RewardPopUp 1\n"
        "wait 0.5\n"
        "tap RewardWatch\n"
        "wait-inactive RewardPopUp 1\n"
        "wait-active HouseVideo 2\n"
        "wait-inactive HouseVideo 5\n"
        "wait 0.2\n"
        "expect-key TotalCoins 2000\n"
        "expect-text totalCoins 2000\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

// Two runs of the game share one profile, so the second finds what the first saved. PageCount
// reads 2 in the first run, where the rating pop-up stays hidden, and 3 in the second, where it
// appears. The coins are still 8000, not 15000, so the channel reward is not paid again.
TEST(GarageRun, TheNextStartOffersRatingAndTheChannelRewardStaysTaken) {
    const Profile profile;
    const Result first = RunIn(profile,
                               "wait 0.5\n"
                               "expect-inactive RateUsPopUp\n"
                               "tap youtubeBTN\n"
                               "wait 0.1\n"
                               "expect-key TotalCoins 8000\n"
                               "expect-key PageCount 2\n");
    // Fatal, because the second run's expectations rest on the coins and the count saved by the
    // first.
    ASSERT_EQ(first.status, 0) << first.output;
    const Result second = RunIn(profile,
                                "wait-active RateUsPopUp 2\n"
                                "expect-key PageCount 3\n"
                                "expect-inactive youtubeBTN\n"
                                "expect-key TotalCoins 8000\n"
                                "wait 0.5\n"
                                "tap RateUs\n"
                                "wait-inactive RateUsPopUp 1\n"
                                "expect-key RateDone 1\n");
    EXPECT_EQ(second.status, 0) << second.output;
    // RateDone shows only that the choice was saved; this text in the output shows that the tap
    // also reached the browser call.
    EXPECT_NE(second.output.find("browser: recorded"), std::string::npos) << second.output;
}

}  // namespace
