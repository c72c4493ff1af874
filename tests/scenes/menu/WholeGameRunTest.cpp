// The game from outside, headless, by taps only: from the title screen through
// the loading screens, the garage and level selection into Level1 and back to
// the garage; the lock rule; the daily reward on a fresh profile, again on
// the same day and, on a clock given to the game, the next day; the title
// screen's widgets, 3D tap, back key and links.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

using test_support::GameResult;

/// A fresh profile folder for one test, removed with it.
class Profile {
public:
    explicit Profile(const std::string& name) : folder_("trainsim-" + name) {}

    /// Runs the game on this profile with `script` and `arguments`.
    GameResult Run(const std::string& script, const std::string& arguments = "--no-ads") const {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game starts. Opening it truncates the file, so a second Run on the same
        // profile replaces the first script, while what the game saved in the folder stays.
        std::ofstream(folder_.File("script.txt")) << script;
        // The paths are quoted, but `arguments` goes in as it is, so that it can hold several
        // options. A caller who passes a path in it adds the quotes, as the settings test does.
        return test_support::RunGame("--headless --profile '" + folder_.Path().string() + "' " + arguments +
                                     " --script '" + folder_.File("script.txt") + "'");
    }

private:
    // Lives as long as the Profile, so several Runs on one Profile act as later starts of the game
    // by the same player.
    test_support::TempFolder folder_;
};

/// Waits through a loading screen that must stay up at least 4 s, into `scene`.
std::string ThroughLoading(const std::string& scene) {
    // Returns script lines, to be joined into a longer script. The loading screen has to come up
    // within 2 s, still be there 3.9 s later, and give way to `scene` within another 5 s. Any
    // scene but the garage and level selection is expected to be announced as "Level 1", so
    // another level needs its own label here first.
    return "wait-scene Loading 2\n"
           "expect-text LoadingWhat \"" + std::string(scene == "TrainSelection" ? "Garage"
                                                      : scene == "LevelSelection" ? "Level selection"
                                                                                   : "Level 1") +
           "\"\n"
           "wait 3.9\n"
           "expect-scene Loading\n"
           "wait-scene " + scene + " 5\n";
}

TEST(WholeGameRun, FromTheMenuToTheEndOfLevel1AndBackToTheGarageByTapsAlone) {
    const Profile profile("road");
    // The daily reward is closed, not claimed, so the coins show the level's pay alone: 1000 from
    // the first-run grant plus 1000 for Level1 makes 2000. Finishing it also raises the count of
    // open levels from 1 to 2. The autopilot gets up to 150 s to bring up the complete card.
    const GameResult r = profile.Run(
        "wait-scene Menu 5\n"
        "wait-active DailyReward 2\n"
        "wait 0.6\n"
        "tap CloseReward\n"
        "expect-inactive DailyReward\n"
        "tap Play\n" +
        ThroughLoading("TrainSelection") +
        "tap playBtn\n" +
        ThroughLoading("LevelSelection") +
        "tap Level1\n" +
        ThroughLoading("Level1") +
        "autopilot on\n"
        "wait-active LC_PopUp 150\n"
        "expect-key UnloackedLevelsCount 2\n"
        "expect-key TotalCoins 2000\n"
        "wait 0.6\n"
        "tap Next\n" +
        ThroughLoading("TrainSelection") +
        "quit\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(WholeGameRun, ALockedLevelButtonSaysWhichLevelToFinishAndBackLeadsToTheGarage) {
    const Profile profile("locked");
    // Only one level is open, so the note names the level before the one tapped: Level3 asks for
    // Level 2, and Level2, tapped while the note is still up, changes it to Level 1. The 5 s wait
    // shows both that the note goes by itself and that neither tap started a level.
    const GameResult r = profile.Run(
        "wait-scene Menu 5\n"
        "wait 0.6\n"
        "tap CloseReward\n"
        "tap Play\n"
        "wait-scene TrainSelection 10\n"
        "tap playBtn\n"
        "wait-scene LevelSelection 10\n"
        "expect-key UnloackedLevelsCount 1\n"
        "expect-active Padlock\n"
        "expect-inactive LockedNote\n"
        "tap Level3\n"
        "wait-active LockedNote 1\n"
        "expect-text LockedNote \"Finish Level 2 first\"\n"
        "tap Level2\n"
        "expect-text LockedNote \"Finish Level 1 first\"\n"
        "wait 5\n"
        "expect-scene LevelSelection\n"
        "expect-inactive LockedNote\n"
        "key back\n"
        "wait-scene Loading 2\n"
        "wait-scene TrainSelection 6\n"
        "quit\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(WholeGameRun, DailyRewardPaysAThousandOnceAndOffersNothingMoreThatDay) {
    const Profile profile("reward");
    // The first-run grant of 1000 is there before the claim, and the gift brings it to 2000.
    const GameResult first = profile.Run(
        "wait-scene Menu 5\n"
        "wait-active DailyReward 2\n"
        "wait 0.6\n"
        "expect-active ClaimBtn\n"
        "expect-key TotalCoins 1000\n"
        "wait 0.6\n"
        "tap ClaimBtn\n"
        "expect-key TotalCoins 2000\n"
        "expect-key RewardCount 1\n"
        "expect-key ClaimDone yes\n"
        "expect-inactive ClaimBtn\n"
        "expect-text CoinsText 2000\n"
        "quit\n");
    // An ASSERT, because the second run only means something on the profile that a completed first
    // run leaves behind.
    ASSERT_EQ(first.status, 0) << first.output;
    // A second start on the same day: the card no longer opens by itself, and when opened by its
    // button it has no claim to offer. The total stays at 2000.
    const GameResult second = profile.Run(
        "wait-scene Menu 5\n"
        "wait 0.5\n"
        "expect-inactive DailyReward\n"
        "expect-key RewardDay 1\n"
        "tap DailyRewardBtn\n"
        "wait-active DailyReward 1\n"
        "wait 0.6\n"
        "expect-inactive ClaimBtn\n"
        "wait 0.6\n"
        "tap CloseReward\n"
        "expect-key TotalCoins 2000\n"
        "quit\n");
    EXPECT_EQ(second.status, 0) << second.output;
}

TEST(WholeGameRun, OnTheClockGivenTheNextGiftWaitsForADayAndThenPaysDayTwo) {
    const Profile profile("reward-days");
    // Passing arguments replaces Run's default, so --no-ads has to be repeated next to the clock.
    const std::string firstDay = "--no-ads --clock 2026-12-24T09:15:00";
    // PlayDate records the moment the reward day began; the two later runs are measured from 09:15
    // on the 24th.
    const GameResult first = profile.Run(
        "wait-scene Menu 5\n"
        "wait-active DailyReward 2\n"
        "wait 0.6\n"
        "expect-key PlayDate 2026-12-24T09:15:00\n"
        "tap ClaimBtn\n"
        "expect-key TotalCoins 2000\n"
        "quit\n",
        firstDay);
    ASSERT_EQ(first.status, 0) << first.output;
    // 23 h 59 min later: still the same reward day.
    const GameResult sameDay = profile.Run(
        "wait-scene Menu 5\n"
        "wait 0.5\n"
        "expect-inactive DailyReward\n"
        "expect-key RewardDay 1\n"
        "quit\n",
        "--no-ads --clock 2026-12-25T09:14:00");
    ASSERT_EQ(sameDay.status, 0) << sameDay.output;
    // 24 h 1 min after the first run. The run in between must not have moved PlayDate: counted
    // from 09:14 that morning, only two minutes would have passed and no gift would be due. Day
    // two pays 2000, so 2000 becomes 4000.
    const GameResult nextDay = profile.Run(
        "wait-scene Menu 5\n"
        "wait-active DailyReward 2\n"
        "wait 0.6\n"
        "expect-key RewardDay 2\n"
        "expect-key PlayDate 2026-12-25T09:16:00\n"
        "expect-active ClaimBtn\n"
        "tap ClaimBtn\n"
        "expect-key TotalCoins 4000\n"
        "expect-key RewardCount 2\n"
        "quit\n",
        "--no-ads --clock 2026-12-25T09:16:00");
    EXPECT_EQ(nextDay.status, 0) << nextDay.output;
}

TEST(WholeGameRun, AClaimOnAClockAheadDoesNotLockTheRewardAndTheBarsItPaysAreShown) {
    const Profile profile("reward-clock-back");
    // Ends without quit, so that each run can add its own checks after the claim.
    const std::string claim = "wait-scene Menu 5\nwait-active DailyReward 2\nwait 0.6\ntap ClaimBtn\n";
    // The claim is stored with a date years ahead of the clock that the next run is given.
    const GameResult ahead = profile.Run(claim + "quit\n", "--no-ads --clock 2030-06-01T12:00:00");
    ASSERT_EQ(ahead.status, 0) << ahead.output;
    // The clock set back to the true date: the claimed day stands, and starts now.
    const GameResult back = profile.Run(
        "wait-scene Menu 5\n"
        "wait 0.5\n"
        "expect-inactive DailyReward\n"
        "expect-key PlayDate 2026-12-24T09:15:00\n"
        "quit\n",
        "--no-ads --clock 2026-12-24T09:15:00");
    ASSERT_EQ(back.status, 0) << back.output;
    // Just over a day after the PlayDate that the previous run rewrote. Had the date in 2030 been
    // kept, no gift would be offered here and the wait for the card would fail.
    const GameResult dayTwo = profile.Run(claim + "expect-key RewardDay 2\nquit\n", "--no-ads --clock 2026-12-25T09:16:00");
    ASSERT_EQ(dayTwo.status, 0) << dayTwo.output;
    // Again a little over 24 h on. Day three pays a bar, and the count has to show both in the
    // menu right after the claim and in the garage, which is a scene loaded later.
    const GameResult dayThree = profile.Run(claim +
                                                "expect-key RewardDay 3\n"
                                                "expect-key TotalBar 1\n"
                                                "wait 0.2\n"
                                                "expect-text BarsText 1\n"
                                                "tap CloseReward\n"
                                                "tap Play\n" +
                                                ThroughLoading("TrainSelection") +
                                                "wait 0.5\n"
                                                "expect-text BarsText 1\n"
                                                "quit\n",
                                            "--no-ads --clock 2026-12-26T09:17:00");
    EXPECT_EQ(dayThree.status, 0) << dayThree.output;
}

TEST(WholeGameRun, NextTrainShowsTheNextLocomotiveButTheMenuKeepsThePlayersOwn) {
    const Profile profile("next-train");
    // The garage has to appear within 2 s, so this way in does not pass the loading screen, which
    // stays up for longer than that. The missing playBtn shows that the locomotive on view is not
    // owned, and going back without buying it must leave the menu's train as it was.
    const GameResult r = profile.Run(
        "wait-scene Menu 5\n"
        "wait 0.6\n"
        "tap CloseReward\n"
        "expect-text DisplayTrainName \"Your train: Black Prince\"\n"
        "expect-text FbShareTrain \"NEXT TRAIN\"\n"
        "tap FbShareTrain\n"
        "wait-scene TrainSelection 2\n"
        "wait 0.5\n"
        "expect-text trainName \"Prairie Hauler\"\n"
        "expect-inactive playBtn\n"
        "tap BTN_BACK\n"
        "wait-scene Menu 2\n"
        "wait 0.2\n"
        "expect-text DisplayTrainName \"Your train: Black Prince\"\n"
        "quit\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(WholeGameRun, SettingsRememberTheVolumesAndTheBackKeyAsksBeforeQuitting) {
    const Profile profile("settings");
    // The sliders take fractions and the keys hold percent: 0.3 is stored as 30. The first back
    // key only closes the settings; the next one, with no panel open, asks about quitting. The
    // last two lines are there to fail if QuitYes does not end the game.
    const GameResult first = profile.Run(
        "wait-scene Menu 5\n"
        "wait 0.6\n"
        "tap CloseReward\n"
        "tap Settings\n"
        "wait-active SettingsPanel 1\n"
        "wait 0.6\n"
        "expect-active ControlsHelp\n"
        "expect-inactive ControlsKeys\n"
        "slide MusicVolume 0.3\n"
        "slide SfxVolume 0.6\n"
        "expect-key MusicVolume 30\n"
        "expect-key SfxVolume 60\n"
        "tap GraphicsMedium\n"
        "expect-key GraphicsSetting medium\n"
        "key back\n"
        "expect-inactive SettingsPanel\n"
        "key back\n"
        "wait-active QuitPopUp 1\n"
        "wait 0.6\n"
        "tap QuitNo\n"
        "expect-inactive QuitPopUp\n"
        "tap LikeUs\n"
        "key back\n"
        "wait 0.6\n"
        "tap QuitYes\n"
        "wait 5\n"
        "expect-scene NeverReached\n",
        "--no-ads --settings '" TRAINSIM_TEST_SETTINGS "'");
    // Answering yes ends the game before the script's last lines: the run ends early.
    EXPECT_EQ(first.status, 1) << first.output;
    // Status 1 alone proves little, since a failed script line gives it too. This message tells an
    // early end from a wrong expectation.
    EXPECT_NE(first.output.find("the run ended before the script did"), std::string::npos) << first.output;
    // In this run a tapped link is written to the output, so the test can check where LikeUs
    // leads.
    EXPECT_NE(first.output.find("browser: recorded https://store.example.org/copperwhistle"), std::string::npos)
        << first.output;
    // A new process on the same profile, so the values can only come from what the first run
    // saved.
    const GameResult second = profile.Run(
        "wait-scene Menu 5\n"
        "wait 0.6\n"
        "tap CloseReward\n"
        "tap Settings\n"
        "wait-active SettingsPanel 1\n"
        "wait 0.6\n"
        "expect-key MusicVolume 30\n"
        "expect-key GraphicsSetting medium\n"
        "quit\n");
    EXPECT_EQ(second.status, 0) << second.output;
}

TEST(WholeGameRun, TappingTheTitleLocomotiveSwitchesItsHeadlight) {
    const Profile profile("tap");
    // Two taps, to show that the headlight toggles: off at the start, on after the first, off
    // again after the second.
    const GameResult r = profile.Run(
        "wait-scene Menu 5\n"
        "wait 0.6\n"
        "tap CloseReward\n"
        "expect-inactive HeadlightGlow\n"
        "tap DisplayTrain\n"
        "wait-active HeadlightGlow 1\n"
        "tap DisplayTrain\n"
        "wait-inactive HeadlightGlow 1\n"
        "expect-text GameTitle Copperwhistle\n"
        "quit\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(WholeGameRun, ScriptNamingAMissingControlFails) {
    const Profile profile("missing");
    // The other tests here rely on this: a tap on a name that does not exist must fail the run and
    // not be passed over.
    const GameResult r = profile.Run("tap NoSuchButton\n");
    EXPECT_EQ(r.status, 1);
    // The message has to give the file and line of the failing command; script.txt is the name
    // that Profile::Run writes.
    EXPECT_NE(r.output.find("script.txt:1:"), std::string::npos) << r.output;
}

TEST(GameStart, FirstRunGrantIsStoredWhateverTheFirstScene) {
    const Profile profile("grant");
    // The script waits for no scene, so the grant has to be stored within the first tenth of a
    // second of the start. TRAINS has nine fields split by '#', with only the first set, in step
    // with Train1. There is no quit line: reaching the script's end also ends the run with status
    // 0.
    const GameResult r = profile.Run(
        "wait 0.1\n"
        "expect-key TotalCoins 1000\n"
        "expect-key Train1 1\n"
        "expect-key TRAINS 1#0#0#0#0#0#0#0#0\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
