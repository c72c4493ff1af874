// Whole-game runs of the toy-train mini-game, headless, driven from outside:
// the autopilot completes every mini-level and stores its stars, a game left
// alone fails with a crash, "Next" walks through the five and back to the first,
// a scripted player wins level 1 by tapping, and the HUD's buttons work by touch;
// on a clock given to the game, its analytics stamps repeat from run to run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

using Result = test_support::GameResult;

// What a test can judge once the game process has ended. Both logs are copied into strings because
// the folder that holds them is local to PlayGame, so tests search the text and do not open the
// files.
struct GameRun {
    Result result;
    std::string analytics;  ///< the profile's analytics log after the run
    std::string log;        ///< the profile's game log after the run
};

// A file that cannot be opened gives an empty string and no error, so a missing log and an empty
// one look the same to the callers.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Counts matches that do not overlap, since each search resumes past the end of the last match:
// "aa" in "aaaa" gives 2. The searched text must not be empty, or the search would find the same
// place for ever.
int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Each call plays in a profile folder of its own, so coins, stars and attempt counts start afresh
// and tests can expect exact totals. The script and both logs live in that folder too.
GameRun PlayGame(const std::string& arguments, const std::string& script) {
    GameRun run;
    // Without a game binary the run reports status -1, so the callers' checks for status 0 fail
    // and print this message instead of passing without having played.
    if (test_support::GameBinary().empty()) {
        run.result = {-1, "TRAINSIM_BINARY is not set"};
        return run;
    }
    test_support::TempFolder folder("trainsim-minigame");
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // on disk before the game starts to read it.
    std::ofstream(folder.File("run.txt")) << script;
    // The two paths are quoted so that a space in them does not split them; the arguments go in
    // bare because they carry several options at once.
    run.result = test_support::RunGame("--headless --no-ads --profile '" + folder.Path().string() + "' " + arguments +
                                       " --script '" + folder.File("run.txt") + "'");
    run.analytics = ReadAll(folder.File("analytics.jsonl"));
    run.log = ReadAll(folder.File("game.log"));
    return run;
}

std::string Scene(int n) { return "Level" + std::to_string(n) + "_PaperTrain"; }
std::string MiniLevelName(const ::testing::TestParamInfo<int>& info) { return "MiniLevel" + std::to_string(info.param); }
/// The completion bonus of mini-level n: 100 and 10 for each of its 3 + n trains.
int Bonus(int n) { return 100 + 10 * (3 + n); }

class MiniAutopilotRun : public ::testing::TestWithParam<int> {};

// The expected values follow from the level number and a fresh profile of 1000 coins and no score.
// Level 2 has 5 trains and a bonus of 150, so it must end with TotalCoins 1150 and TotalScore 150.
// LevelsUnlocked is 1 whichever level was started, because one level has been completed.
TEST_P(MiniAutopilotRun, CompletesTheMiniLevelWithThreeStarsAndPaysTheBonus) {
    const int n = GetParam();
    const std::string trains = std::to_string(3 + n);
    const GameRun run = PlayGame("--autopilot --scene " + Scene(n),
                             "wait-active Next 200\n"
                             "expect-inactive LevelFail\n"
                             "expect-key LevelStars" + std::to_string(n) + " 3\n"
                             "expect-key LevelsUnlocked 1\n"
                             "expect-key minigameCount 1\n"
                             "expect-key TotalCoins " + std::to_string(1000 + Bonus(n)) + "\n"
                             "expect-key TotalScore " + std::to_string(Bonus(n)) + "\n"
                             "expect-text LevelBonusTxt " + std::to_string(Bonus(n)) + "\n"
                             "expect-text TrainsTxt " + trains + "\n");
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_NE(run.analytics.find("\"name\":\"2dlevel" + std::to_string(n) + "\""), std::string::npos) << run.analytics;
    EXPECT_NE(run.analytics.find("\"level\":" + std::to_string(n)), std::string::npos) << run.analytics;
}

INSTANTIATE_TEST_SUITE_P(MiniLevels, MiniAutopilotRun, ::testing::Values(1, 2, 3, 4, 5), MiniLevelName);

class PausedBoostRun : public ::testing::TestWithParam<int> {};

// The timer shows whether the board stood still: about 1.5 seconds pass before the pause, so it
// reads 00:01, and if letting go of Boost set the board going, the 20 seconds of waiting would
// carry it well past that. The autopilot is switched on only after Resume, so nothing but the
// pause protects the trains until then.
TEST_P(PausedBoostRun, BoostLetGoUnderThePauseCardKeepsTheBoardStillAndTheAutopilotThenCompletesTheLevel) {
    const int n = GetParam();
    const GameRun run = PlayGame("--scene " + Scene(n),
                             "wait-scene " + Scene(n) + " 5\n"
                             "wait 1\n"
                             "press Boost\n"
                             "wait 0.5\n"
                             "tap Pause\n"
                             "wait-active Resume 2\n"
                             "release Boost\n"
                             "wait 20\n"
                             "expect-text TimerTxt 00:01\n"
                             "expect-text TrainsTxt 0/" + std::to_string(3 + n) + "\n"
                             "expect-inactive LevelFail\n"
                             "tap Resume\n"
                             "wait-inactive Resume 2\n"
                             "autopilot on\n"
                             "wait-active Next 200\n"
                             "expect-inactive LevelFail\n"
                             "expect-inactive Resume\n");
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    // The log is searched as well as the LevelFail card, so a crash that did not bring up the card
    // would still be found.
    EXPECT_EQ(Occurrences(run.log, "crashed into"), 0) << run.log;
}

INSTANTIATE_TEST_SUITE_P(MiniLevels, PausedBoostRun, ::testing::Values(1, 2, 3, 4, 5), MiniLevelName);

TEST(MiniGameRun, OnAGivenClockTheLevelsEventIsStampedWhenItEndsTheSameInTwoRuns) {
    const std::string arguments = "--autopilot --clock 2026-12-24T09:15:00 --scene " + Scene(1);
    const GameRun first = PlayGame(arguments, "wait-active Next 200\n");
    const GameRun second = PlayGame(arguments, "wait-active Next 200\n");
    ASSERT_EQ(first.result.status, 0) << first.result.output;
    ASSERT_EQ(second.result.status, 0) << second.result.output;
    // The clock runs on from the time given with the game's time: the level takes
    // half a minute or so.
    const std::string key = "\"time\":\"";
    const size_t at = first.analytics.find(key);
    // This has to stop the test: if the key were missing, adding its 8 characters to npos would
    // wrap round to 7 and cut a meaningless stamp out of the log.
    ASSERT_NE(at, std::string::npos) << first.analytics;
    // Nineteen characters hold the date, the T and the time down to the second.
    const std::string stamp = first.analytics.substr(at + key.size(), 19);
    // The stamps have a fixed width with the largest unit first, so comparing them as text
    // compares them as times. The lower bound, five seconds after the given start, rules out a
    // stamp taken when the level began.
    EXPECT_GT(stamp, "2026-12-24T09:15:05") << first.analytics;
    EXPECT_LT(stamp, "2026-12-24T09:18:00") << first.analytics;
    // The whole logs are compared, not just the stamps, so every field of every event has to
    // repeat.
    EXPECT_EQ(first.analytics, second.analytics);
}

class LeftAlone : public ::testing::TestWithParam<int> {};

TEST_P(LeftAlone, AMiniLevelNobodyTapsFailsWithACrash) {
    // Level 3's hint slows the board twentyfold until someone taps a signal, so
    // its crash comes after two minutes of real time.
    const int n = GetParam();
    // A failed attempt counts in minigameCount but stores no stars. The count is read again after
    // 10 seconds to show that the same failure is not counted twice. Retry must then give a level
    // that really runs: 2.5 seconds in, its timer reads 00:02.
    const GameRun run = PlayGame("--scene " + Scene(n),
                             "wait-active LevelFail 200\n"
                             "expect-inactive LevelComplete\n"
                             "expect-key minigameCount 1\n"
                             "expect-no-key LevelStars" + std::to_string(n) + "\n"
                             // The board stays still behind the card: no train comes, nothing more crashes.
                             "wait 10\n"
                             "expect-key minigameCount 1\n"
                             "expect-active LevelFail\n"
                             "tap Retry\n"
                             "wait-scene " + Scene(n) + " 5\n"
                             "expect-inactive LevelFail\n"
                             // The next attempt runs: its clock counts and the back key pauses it.
                             "wait 2.5\n"
                             "expect-text TimerTxt 00:02\n"
                             "key back\n"
                             "wait-active Resume 2\n");
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    // The completion event belongs to a won level, so a failed one must leave no trace of it in
    // the analytics.
    EXPECT_EQ(run.analytics.find("2dlevel"), std::string::npos);
    EXPECT_EQ(Occurrences(run.log, "crashed into"), 1) << run.log;
}

// The first level cannot be lost: see TheFirstLevelLeftAloneWaitsForItsTapAndNeverFails.
INSTANTIATE_TEST_SUITE_P(MiniLevels, LeftAlone, ::testing::Values(3, 5), MiniLevelName);

TEST(MiniGameRun, NextWalksThroughTheFiveMiniLevelsAndBackToTheFirst) {
    std::string script;
    int coins = 1000;
    for (int n = 1; n <= 5; ++n) {
        // The bonuses are 140, 150, 160, 170 and 180, so the running total goes 1140, 1290, 1450,
        // 1620 and ends at 1800.
        coins += Bonus(n);
        // Waiting for the scene first keeps the next line from being met by the Next button of the
        // level just left.
        script += "wait-scene " + Scene(n) + " 5\n"
                  "wait-active Next 200\n"
                  "expect-key TotalCoins " + std::to_string(coins) + "\n"
                  "tap Next\n";
    }
    // Next on the fifth level must lead back to the first. The counts of 5 show that each level
    // was played and completed once on the way.
    script += "wait-scene " + Scene(1) + " 5\n"
              "expect-key minigame 1\n"
              "expect-key TotalOpen 4\n"
              "expect-key LevelsUnlocked 5\n"
              "expect-key minigameCount 5\n"
              "expect-key LevelStars5 3\n";
    const GameRun run = PlayGame("--autopilot --scene " + Scene(1), script);
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    for (int n = 1; n <= 5; ++n) EXPECT_NE(run.analytics.find("2dlevel" + std::to_string(n)), std::string::npos) << n;
}

/// Does what mini-level 1's hints say, `delay` seconds after each shows: the
/// switch, then the signal red for a crossing train and green once it has
/// passed, twice. `early` taps before any hint come first.
std::string FollowTheHints(double delay, const std::string& early = "") {
    // The delay is written with six decimals, so 0.7 becomes "wait 0.700000" and 0.0 still gives a
    // valid wait.
    const std::string wait = "wait " + std::to_string(delay) + "\n";
    std::string script = "wait-scene " + Scene(1) + " 5\n" + early;
    // The early script is searched for the object's name: if it deals with Switch1, the switch
    // hint is not expected and waiting for it would time out.
    if (early.find("Switch1") == std::string::npos) {
        script += "wait-active HelpArrow1 30\n"
                  "expect-text Help2 \"Tap the switch: send the train to the finish!\"\n" +
                  wait + "tap Switch1\nwait-inactive HelpArrow1 1\n";
    }
    // One tap on the same signal turns it red and the next turns it green, so the order matters.
    // Only the first red hint can be made needless by an early tap; the second crossing goes
    // through both. Each step waits for the arrow to vanish, or the next wait could be met by the
    // hint just answered.
    for (int crossing = 0; crossing < 2; ++crossing) {
        if (crossing > 0 || early.find("Signal") == std::string::npos) {
            script += "wait-active HelpArrow 60\n"
                      "expect-text Help1 \"A train is crossing: tap the signal to make it red!\"\n" +
                      wait + "tap Signal\nwait-inactive HelpArrow 1\n";
        }
        script += "wait-active HelpArrow 60\n"
                  "expect-text Help1 \"The way is clear: tap the signal to make it green!\"\n" +
                  wait + "tap Signal\nwait-inactive HelpArrow 1\n";
    }
    return script + "wait-active Next 60\n"
                    "expect-inactive LevelFail\n"
                    "expect-text TrainsTxt 4\n"
                    "expect-key LevelStars1 3\n"
                    "expect-inactive HelpArrow1\n";
}

class TutorialRun : public ::testing::TestWithParam<double> {};

// The delays cover a player who taps at once, one who takes a moment and one who lets the hint
// stand for six seconds; all three must end the same way.
TEST_P(TutorialRun, DoingWhatTheHintsSayWhenTheyShowCompletesTheFirstLevelWithThreeStars) {
    const GameRun run = PlayGame("--scene " + Scene(1), FollowTheHints(GetParam()));
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_EQ(Occurrences(run.log, "crashed into"), 0) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Delays, TutorialRun, ::testing::Values(0.0, 0.7, 6.0),
                         [](const ::testing::TestParamInfo<double>& i) {
                             // Test names cannot hold a decimal point, so the delay is given in
                             // tenths: 0.7 becomes After7Tenths and 6.0 becomes After60Tenths.
                             return "After" + std::to_string(static_cast<int>(i.param * 10.0)) + "Tenths";
                         });

// The early script names both Switch1 and Signal, so FollowTheHints leaves out the switch hint and
// the first red one and goes straight to the first green one.
TEST(MiniGameRun, WhatThePlayerDidBeforeAHintCounts) {
    // The switch set and the signal turned red before any train came: neither
    // hint is needed; the green one comes when the crossing is clear.
    const GameRun run = PlayGame("--scene " + Scene(1),
                                 FollowTheHints(0.5, "wait 0.5\ntap Switch1\ntap Signal\nwait 4\nexpect-inactive HelpArrow1\n"
                                                     "expect-inactive HelpArrow\n"));
    EXPECT_EQ(run.result.status, 0) << run.result.output;
}

// The hint is left standing for 60 seconds, yet the timer must read only 00:03: the level's clock
// does not keep pace with the waiting while the tap is due, and no train arrives or crashes in the
// meantime.
TEST(MiniGameRun, TheFirstLevelLeftAloneWaitsForItsTapAndNeverFails) {
    const GameRun run = PlayGame("--scene " + Scene(1),
                                 "wait-active HelpArrow1 30\n"
                                 "wait 60\n"
                                 "expect-active HelpArrow1\n"
                                 "expect-inactive LevelFail\n"
                                 "expect-text TrainsTxt 0/4\n"
                                 "expect-text TimerTxt 00:03\n");
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_EQ(Occurrences(run.log, "crashed into"), 0) << run.log;
}

// Home on the completion card reads GARAGE and leads to TrainSelection, unlike Home on the pause
// card, which leads to the Menu. Next is not tapped, so level 2 can open only because the
// completed level was remembered. The daily reward is closed first because it appears over the
// menu.
TEST(MiniGameRun, ToyTrainsOpensTheMiniLevelAfterTheLastCompleted) {
    const GameRun run = PlayGame("--autopilot --scene " + Scene(1),
                             "wait-active Next 200\n"
                             "wait 0.6\n"
                             "expect-text Home GARAGE\n"
                             "tap Home\n"
                             "wait-scene TrainSelection 5\n"
                             "tap BTN_BACK\n"
                             "wait-scene Menu 5\n"
                             "wait-active DailyReward 2\n"
                             "wait 0.6\n"
                             "tap CloseReward\n"
                             "tap MiniGame\n"
                             "wait-scene " + Scene(2) + " 5\n");
    EXPECT_EQ(run.result.status, 0) << run.result.output;
}

// The level is paused twice, by the Pause button and by the back key, as both must bring up the
// same card. Boost is held for half a second and still counts as one use.
TEST(MiniGameRun, TheMenuOpensTheMiniGameAndItsButtonsWorkByTouch) {
    const GameRun run = PlayGame("--scene Menu",
                             "wait-scene Menu 5\n"
                             "wait-active DailyReward 2\n"
                             "wait 0.6\n"
                             "tap CloseReward\n"
                             "tap MiniGame\n"
                             "wait-scene Level1_PaperTrain 5\n"
                             "wait 1.2\n"
                             "expect-text LevelCounterTxt \"Level - 1\"\n"
                             "expect-text TrainsTxt 0/4\n"
                             "press Boost\n"
                             "wait 0.5\n"
                             "release Boost\n"
                             "expect-key BOOST_USED 1\n"
                             "tap Pause\n"
                             "wait-active Resume 2\n"
                             "tap Resume\n"
                             "wait-inactive Resume 2\n"
                             "key back\n"
                             "wait-active Resume 2\n"
                             "tap Home\n"
                             "wait-scene Menu 5\n");
    EXPECT_EQ(run.result.status, 0) << run.result.output;
}

}  // namespace
