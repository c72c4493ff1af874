// Whole-game runs of the garage, headless, by taps: buying the second
// locomotive and driving Level1 with it, too few coins, unlocking by three
// rewarded videos, and a double tap on BUY.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using Result = test_support::GameResult;

/// Runs `script` in a fresh profile, starting in `scene`; house ads play for one second.
Result RunGame(const std::string& script, const std::string& scene = "TrainSelection") {
    if (test_support::GameBinary().empty()) return {-1, "TRAINSIM_BINARY is not set"};
    static int run = 0;
    const fs::path folder =
        fs::temp_directory_path() / ("trainsim-garage-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "run.txt") << script;
    std::ofstream(folder / "settings.json") << R"({ "house_ads_seconds": 1 })";
    Result result = test_support::RunGame("--headless --profile '" + folder.string() + "' --scene " + scene +
                                          " --settings '" + (folder / "settings.json").string() + "' --script '" +
                                          (folder / "run.txt").string() + "'");
    fs::remove_all(folder);
    return result;
}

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
    EXPECT_EQ(r.status, 0) << r.output;
}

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

}  // namespace
