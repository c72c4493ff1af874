// Whole-game runs of Level1, headless, driven from outside: the autopilot
// completes it with different locomotives and the reward is stored, a train
// left standing fails at the clock, and a train that runs through the station
// hits the buffer stop.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

using Result = test_support::GameResult;

Result RunGame(const std::string& arguments, const std::string& script, const std::string& scene = "Level1") {
    if (test_support::GameBinary().empty()) return {-1, "TRAINSIM_BINARY is not set"};
    const test_support::TempFolder folder("trainsim-level");
    std::ofstream(folder.File("run.txt")) << script;
    return test_support::RunGame("--headless --profile '" + folder.Path().string() + "' --scene " + scene + " " +
                                 arguments + " --script '" + folder.File("run.txt") + "'");
}

class AutopilotRun : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotRun, CompletesLevel1AndPaysTheReward) {
    // A fresh profile starts with 1000 coins; the level pays 1000 more and unlocks level 2.
    // "Next" leads on through the loading screen once the full-screen ad has closed itself.
    const Result r = RunGame("--autopilot --train " + std::to_string(GetParam()),
                             "wait-active LC_PopUp 120\n"
                             "expect-inactive LF_PopUp\n"
                             "expect-key TotalCoins 2000\n"
                             "expect-key UnloackedLevelsCount 2\n"
                             "expect-text LC_Score 1000\n"
                             "expect-text LC_TotalScore 2000\n"
                             "wait 2.5\n"
                             "wait-inactive HouseAd 8\n"
                             "tap Next\n"
                             "wait-scene Loading 2\n"
                             "wait-scene TrainSelection 8\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

// The locomotives share their physics; the first, a middle and the last one drive here.
INSTANTIATE_TEST_SUITE_P(Locomotives, AutopilotRun, ::testing::Values(0, 4, 8),
                         [](const ::testing::TestParamInfo<int>& info) { return "Locomotive" + std::to_string(info.param); });

struct ObeyCase {
    const char* level;
    const char* lever;
    const char* turn;  ///< the turn button the level needs, or "" for none
    bool meetsRed;     ///< this fast, the train comes to the crossing signal while it is red
    int train = 4;     ///< the locomotive
    bool overspeeds = false;  ///< this fast, the overspeed point's emergency brake stops the train
};

void PrintTo(const ObeyCase& c, std::ostream* os) {
    *os << c.level << " at lever " << c.lever << " with locomotive " << c.train << (*c.turn != '\0' ? ", " : "") << c.turn;
}

class ObeyingTheHints : public ::testing::TestWithParam<ObeyCase> {};

TEST_P(ObeyingTheHints, StopsOnThePlatform) {
    // The driver holds the lever, waits at a red signal while the signal hint
    // says so, holds the brake when the brake hint says so and keeps it held:
    // the train stands at the platform and the level completes.
    const ObeyCase c = GetParam();
    const std::string lever = c.lever;
    std::string script = "wait 1\nslide scrollbar " + lever + "\n";
    if (*c.turn != '\0') script += "wait 6\ntap " + std::string(c.turn) + "\n";
    // Stopped by the emergency brake, the driver goes on once its notice has gone.
    if (c.overspeeds) script += "wait-active OverspeedNotice 60\nwait-inactive OverspeedNotice 30\nslide scrollbar " + lever + "\n";
    if (c.meetsRed) {
        script += "wait-active SignalHint 100\n"
                  "press BrakeBtn\n"
                  "wait-inactive SignalHint 40\n"
                  "expect-inactive LF_PopUp\n"
                  "release BrakeBtn\n"
                  "slide scrollbar " + lever + "\n";
    }
    script += "wait-active StopBar 150\n";
    // The bar comes 500 m before the stop mark (a train that waited at the signal is nearer by then).
    if (!c.meetsRed) script += "expect-text StopBarText \"Stop in 500 m\"\n";
    script += "wait-active BrakeHint 150\n"
              "press BrakeBtn\n"
              "wait-inactive BrakeHint 1\n"
              "wait-active LC_PopUp 30\n"
              "expect-inactive LF_PopUp\n";
    const Result r = RunGame("--no-ads --train " + std::to_string(c.train), script, c.level);
    EXPECT_EQ(r.status, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Levels, ObeyingTheHints,
                         ::testing::Values(ObeyCase{"Level1", "0.4", "", false}, ObeyCase{"Level1", "0.85", "", true},
                                           ObeyCase{"Level1", "0.95", "", true, 4, true},
                                           ObeyCase{"Level2", "0.85", "TurnRightBtn", true},
                                           ObeyCase{"Level2", "0.95", "TurnRightBtn", true},
                                           // The first and the dearest locomotive brake their own ways.
                                           ObeyCase{"Level1", "0.4", "", false, 0},
                                           ObeyCase{"Level1", "0.4", "", false, 8},
                                           ObeyCase{"Level1", "0.95", "", true, 8, true},
                                           ObeyCase{"Level2", "0.85", "TurnRightBtn", true, 8}),
                         [](const ::testing::TestParamInfo<ObeyCase>& info) {
                             std::string lever = info.param.lever;
                             lever.erase(lever.find('.'), 1);
                             const std::string train = info.param.train == 4 ? "" : "Locomotive" + std::to_string(info.param.train);
                             return std::string(info.param.level) + "Lever" + lever + train;
                         });

TEST(LevelRun, ATrainLeftStandingFailsWhenTheClockRunsOut) {
    const Result r = RunGame("",
                             "wait 1\n"
                             "expect-text Time_text \"Time 02:29\"\n"
                             "wait-active LF_PopUp 160\n"
                             "expect-text Time_text \"Time 00:00\"\n"
                             "expect-text LF_Score 0\n"
                             "expect-inactive LC_PopUp\n"
                             "expect-key TotalCoins 1000\n"
                             "expect-no-key UnloackedLevelsCount\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(LevelRun, TheAutopilotCanBeSwitchedOnFromAScript) {
    // The player left it in reverse; the autopilot selects forward gear, and it
    // waits while the game is paused.
    const Result r = RunGame("--train 3",
                             "wait 1\n"
                             "toggle Rev_DriveBtn on\n"
                             "expect-text Speed_text \"Speed: 0\"\n"
                             "autopilot on\n"
                             "wait 20\n"
                             "tap PauseBtn\n"
                             "wait 10\n"
                             "tap pResume\n"
                             "wait-active LC_PopUp 120\n"
                             "expect-inactive RevCam\n"
                             "expect-key TotalCoins 2000\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(LevelRun, APausedGameKeepsItsClock) {
    const Result r = RunGame("",
                             "wait 1.5\n"
                             "tap PauseBtn\n"
                             "wait-active PausePopUp 1\n"
                             "wait 5\n"
                             "expect-text Time_text \"Time 02:29\"\n"
                             "tap pResume\n"
                             "wait-inactive PausePopUp 1\n"
                             "wait 2\n"
                             "expect-text Time_text \"Time 02:27\"\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(LevelRun, EachWatchedVideoPaysOnce) {
    // After the failed level the full-screen ad shows and closes itself; each
    // rewarded video then pays 1000 coins when it has played, and the pop-up's
    // coin figure shows the new balance.
    const Result r = RunGame("",
                             "wait-active LF_PopUp 160\n"
                             "wait-active HouseAd 4\n"
                             "wait-inactive HouseAd 8\n"
                             "tap \"Watch Video\"\n"
                             "wait-active HouseVideo 2\n"
                             "wait-inactive HouseVideo 8\n"
                             "wait 0.2\n"
                             "expect-key TotalCoins 2000\n"
                             "expect-text LF_TotalScore 2000\n"
                             "tap \"Watch Video\"\n"
                             "wait-active HouseVideo 2\n"
                             "wait-inactive HouseVideo 8\n"
                             "wait 0.2\n"
                             "expect-key TotalCoins 3000\n"
                             "expect-text LF_TotalScore 3000\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

/// Full lever, brought to a stand by the emergency brake at the overspeed point, then full lever again.
constexpr const char* kFullSpeedOnAfterTheEmergencyBrake =
    "slide scrollbar 1\n"
    "wait-active OverspeedNotice 60\n"
    "wait-inactive OverspeedNotice 30\n"
    "slide scrollbar 1\n";

struct FailCase {
    const char* name;
    const char* script;  ///< after the level has started
    const char* reason;  ///< the failed pop-up's line
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailedPopUp : public ::testing::TestWithParam<FailCase> {};

TEST_P(FailedPopUp, SaysWhyInOneLine) {
    const Result r = RunGame("--no-ads --train 2", std::string("wait 0.5\n") + GetParam().script +
                                                       "wait-active LF_PopUp 160\n"
                                                       "expect-text LF_Reason \"" + GetParam().reason + "\"\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, FailedPopUp,
    ::testing::Values(FailCase{"TimeUp", "", "Time is up: the train did not reach the station in time."},
                      FailCase{"Sidings", "tap TurnLeftBtn\nslide scrollbar 0.7\n", "You ran into the buffer stop."},
                      // Late enough for a green signal, and no brake at the station.
                      FailCase{"ThroughTheStation", "slide scrollbar 0.4\n", "You ran into the buffer stop."},
                      // Full speed all the way (on again after the overspeed point's emergency
                      // brake) meets the crossing train on the crossing.
                      FailCase{"CrossingTrain", kFullSpeedOnAfterTheEmergencyBrake,
                               "You hit a crossing train: wait at its red signal."}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

struct BackCase {
    const char* name;
    const char* script;  ///< from the start of the level to its result card shown
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackOnTheResultCard : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackOnTheResultCard, LeadsToTheMenuAsHomeDoes) {
    const Result r = RunGame("--no-ads", std::string(GetParam().script) +
                                             "key back\n"
                                             "wait-scene Loading 2\n"
                                             "wait-scene Menu 8\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Cards, BackOnTheResultCard,
                         ::testing::Values(BackCase{"Complete", "autopilot on\nwait-active LC_PopUp 150\nwait 0.6\n"},
                                           BackCase{"Failed", "wait 0.5\ntap TurnLeftBtn\nslide scrollbar 0.7\n"
                                                              "wait-active LF_PopUp 60\nwait 1.2\n"}),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST(LevelRun, TheOverspeedPointsEmergencyBrakeStopsTheTrainAndTheHudSaysSo) {
    // Level1's overspeed point at 620 m, passed at full lever, applies the emergency
    // brake: though the lever was left at full, the speed falls to a stand while
    // the notice shows, and then the train is the driver's again.
    const Result r = RunGame("--no-ads --train 0",
                             "wait 0.5\n"
                             "expect-inactive OverspeedNotice\n"
                             "slide scrollbar 1\n"
                             "wait-active OverspeedNotice 40\n"
                             "expect-text OverspeedNoticeText \"Overspeed! The train brakes to a stand.\"\n"
                             "expect-text Speed_text \"Speed: 160\"\n"
                             "wait 1.5\n"
                             "expect-active OverspeedNotice\n"
                             "wait-inactive OverspeedNotice 20\n"
                             "expect-text Speed_text \"Speed: 0\"\n"
                             "slide scrollbar 1\n"
                             "wait 3\n"
                             "expect-inactive OverspeedNotice\n"
                             "expect-inactive LF_PopUp\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(LevelRun, RunningThroughTheStationHitsTheBufferStop) {
    const Result r = RunGame("",
                             std::string("wait 0.5\n") + kFullSpeedOnAfterTheEmergencyBrake +
                                 "wait-active LF_PopUp 120\n"
                                 "expect-inactive LC_PopUp\n"
                                 "expect-key TotalCoins 1000\n"
                                 "expect-no-key UnloackedLevelsCount\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

// Level2's end station lies on a branch: only the right turn at the right junction completes it.
TEST(LevelRun, Level2IsCompletedByTakingTheBranchToItsStation) {
    const Result r = RunGame("--autopilot --no-ads",
                             "wait-active LC_PopUp 85\n"
                             "expect-inactive LF_PopUp\n"
                             "expect-key TotalCoins 2000\n"
                             "expect-key UnloackedLevelsCount 3\n",
                             "Level2");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(LevelRun, Level2DrivenStraightOnIsNotCompleted) {
    // A steady lever and no turn chosen: the train keeps to the main line and the
    // level ends in a failure (the clock or the buffer stop), never in the station.
    const Result r = RunGame("--no-ads",
                             "wait 0.5\n"
                             "slide scrollbar 0.8\n"
                             "wait-active LF_PopUp 120\n"
                             "expect-inactive LC_PopUp\n"
                             "expect-key TotalCoins 1000\n"
                             "expect-no-key UnloackedLevelsCount\n",
                             "Level2");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(LevelRun, Level1TakingTheSidingsEndsAtItsBufferStop) {
    // Left chosen before the junction: the train runs onto the dead-end sidings.
    const Result r = RunGame("--no-ads",
                             "wait 0.5\n"
                             "tap TurnLeftBtn\n"
                             "slide scrollbar 0.7\n"
                             "wait-active LF_PopUp 90\n"
                             "expect-inactive LC_PopUp\n"
                             "expect-key TotalCoins 1000\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
