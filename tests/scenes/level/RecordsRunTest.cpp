// The records of a driving level, played as runs of the game on one profile: a
// careful run of Level1 earns a star, a precise brisk one three; the best stars
// and time are on level selection after a restart; a worse run keeps the best;
// the best run, recorded, replays without the player to the same end (steps,
// time, stop point, where the world and the train stand), and the game's
// position hash of every object in the frame of the completion is the same; a
// later attempt shows the ghost of the best run, and the setting hides it.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

/// One run of the game on `profile` with `script`; status and output.
test_support::GameResult Play(const test_support::TempFolder& profile, const std::string& scene, const std::string& script,
                              const std::string& options = "--no-ads --train 0") {
    const std::string file = profile.File("run.txt");
    std::ofstream(file) << script;
    return test_support::RunGame("--headless --dump-store --stats " + options + " --profile '" + profile.File("save") +
                                 "' --scene " + scene + " --script '" + file + "'");
}

/// The key=value lines of --dump-store.
std::map<std::string, std::string> Keys(const std::string& output) {
    std::map<std::string, std::string> keys;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '[' || eq == std::string::npos || line.starts_with("frames=")) continue;
        keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

/// What `print-text NAME` printed.
std::string Printed(const std::string& output, const std::string& name) {
    const size_t at = output.find("\n" + name + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + name.size() + 2;
    return output.substr(from, output.find('\n', from) - from);
}

std::string PositionHash(const std::string& output) {
    const size_t at = output.find("position_hash=");
    return at == std::string::npos ? "" : output.substr(at + 14, 16);
}

/// A driven run of Level1 to its card, then its lines; the run ends in the frame the level completes.
std::string DriveLevel1(const std::string& driving) {
    return driving + "\nwait-active LC_PopUp 300\nprint-text LC_NewBest\nprint-text LC_Line3\nquit\n";
}

/// The brisk run, with a touch of every control the recording keeps: the gear
/// toggled at the start, the cab view and back, the doors on the way (the driver
/// itself takes the points, the lever and the brake).
const char* const kBriskRun =
    "toggle Rev_DriveBtn on\nwait 0.3\ntoggle Rev_DriveBtn off\n"
    "drive-by-hints 0.85 precise\nwait 6\ntap CameraBtn\nwait 4\ntap CameraBtn\nwait 0.3\ntap CameraBtn\nwait 0.3\n"
    "tap CameraBtn\nwait 2\ntap OpenDoorBtn\nwait 1\ntap CloseDoorBtn";

TEST(RecordsRun, StarsAndBestTimesAreKeptAndTheBestRunReplaysTheSame) {
    ASSERT_FALSE(test_support::GameBinary().empty()) << "TRAINSIM_BINARY is not set";
    const test_support::TempFolder careful("trainsim-records");
    const test_support::GameResult first = Play(careful, "Level1", DriveLevel1("drive-by-hints 0.7"));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_GE(std::stoi(Keys(first.output)["DrivingStars1"]), 1) << first.output;

    const test_support::TempFolder profile("trainsim-records");
    const test_support::GameResult brisk = Play(profile, "Level1", DriveLevel1(kBriskRun));
    ASSERT_EQ(brisk.status, 0) << brisk.output;
    std::map<std::string, std::string> keys = Keys(brisk.output);
    EXPECT_EQ(keys["DrivingStars1"], "3") << brisk.output;
    const std::string bestTime = keys["DrivingBestTime1"];
    const std::string bestRun = keys["DrivingBestRun1"];
    ASSERT_FALSE(bestTime.empty());
    EXPECT_TRUE(Printed(brisk.output, "LC_NewBest").starts_with("New best: 3 stars, ")) << brisk.output;

    // After a restart, level selection shows the record.
    const test_support::GameResult selection =
        Play(profile, "LevelSelection", "wait 0.5\nprint-text RecordTime\nprint-text TotalStars\nexpect-active RecordStar3\nquit\n");
    ASSERT_EQ(selection.status, 0) << selection.output;
    const int ms = std::stoi(bestTime);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d.%d", ms / 60000, ms / 1000 % 60, ms / 100 % 10);
    EXPECT_EQ(Printed(selection.output, "RecordTime"), time);
    EXPECT_EQ(Printed(selection.output, "TotalStars"), "3 / 33");

    // A worse run keeps the best, and the card says what the best is.
    const test_support::GameResult worse = Play(profile, "Level1", DriveLevel1("drive-by-hints 0.6"));
    ASSERT_EQ(worse.status, 0) << worse.output;
    keys = Keys(worse.output);
    EXPECT_EQ(keys["DrivingStars1"], "3");
    EXPECT_EQ(keys["DrivingBestTime1"], bestTime);
    EXPECT_EQ(keys["DrivingBestRun1"], bestRun);
    EXPECT_EQ(Printed(worse.output, "LC_NewBest"), std::string("Best: 3 stars, ") + time);

    // The best run without the player: the same end, and every object where the run left it.
    const test_support::GameResult replay =
        Play(profile, "Level1", "replay-best\nwait-active LC_PopUp 300\nexpect-replay\nprint-text LC_Line3\nquit\n");
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("replay matches"), std::string::npos) << replay.output;
    EXPECT_EQ(Printed(replay.output, "LC_Line3"), Printed(brisk.output, "LC_Line3")) << "the same stop point";
    EXPECT_EQ(PositionHash(replay.output), PositionHash(brisk.output));
    EXPECT_EQ(Keys(replay.output)["DrivingBestRun1"], bestRun) << "a replay keeps no record";
}

TEST(RecordsRun, TheGhostDrivesTheBestRunInALaterAttemptUntilTheSettingHidesIt) {
    ASSERT_FALSE(test_support::GameBinary().empty()) << "TRAINSIM_BINARY is not set";
    const test_support::TempFolder profile("trainsim-records");
    const test_support::GameResult first = Play(profile, "Level1", DriveLevel1("drive-by-hints 0.85 precise"));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.output.find("ghost:"), std::string::npos) << "a first attempt has no ghost";

    const char* const kSlowerAttempt =
        "drive-by-hints 0.6\nwait 12\nexpect-active Ghost\nexpect-active GhostPanel\nprint-text GhostGap\nquit\n";
    const test_support::GameResult second = Play(profile, "Level1", kSlowerAttempt);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(Printed(second.output, "GhostGap").starts_with("Ghost +")) << "the slower run is behind: " << second.output;

    const test_support::GameResult settings =
        Play(profile, "Menu",
             "wait-scene Menu 10\nwait-active DailyReward 3\nwait 0.6\ntap CloseReward\nwait 0.5\ntap Settings\nwait 0.6\n"
             "tap GhostOff\nexpect-key GhostHidden 1\nquit\n");
    ASSERT_EQ(settings.status, 0) << settings.output;
    const test_support::GameResult third =
        Play(profile, "Level1", "drive-by-hints 0.6\nwait 12\nexpect-inactive Ghost\nexpect-inactive GhostPanel\nquit\n");
    EXPECT_EQ(third.status, 0) << third.output;
}

TEST(RecordsRun, AReplayRefusesAnotherLocomotiveAndAReplayThatDiffersFails) {
    ASSERT_FALSE(test_support::GameBinary().empty()) << "TRAINSIM_BINARY is not set";
    const test_support::TempFolder profile("trainsim-records");
    const test_support::GameResult run = Play(profile, "Level1", DriveLevel1("drive-by-hints 0.9"));
    ASSERT_EQ(run.status, 0) << run.output;
    const test_support::GameResult other = Play(profile, "Level1", "replay-best\nquit\n", "--no-ads --train 3");
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.output.find("driven with locomotive 0"), std::string::npos) << other.output;
    // The same inputs and a hand on the doors half way: the run comes out otherwise.
    const test_support::GameResult meddled =
        Play(profile, "Level1", "replay-best\nwait 20\ntap OpenDoorBtn\nwait-active LC_PopUp 300\nexpect-replay\nquit\n");
    EXPECT_EQ(meddled.status, 1) << meddled.output;
    EXPECT_NE(meddled.output.find("replay differs"), std::string::npos) << meddled.output;
}

}  // namespace
