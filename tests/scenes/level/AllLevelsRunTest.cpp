// Whole-game runs of every driving level, headless: the autopilot, acting only
// through the player's controls, completes each level within its clock and with
// the margin the clock is set for, is paid, and unlocks the next level in a
// profile that has completed the ones before; and each level has a way to fail
// it (the wrong junction, a crossing train met at full speed, the clock, a
// sharp curve taken far over its limit, the works on a line a loop goes round).

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "scenes/kit/LevelFile.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/TestAssets.h"

namespace {

using Result = test_support::GameResult;

constexpr int kLevels = 11;

game::LevelData ReadLevel(int level) {
    const std::string name = "levels/Level" + std::to_string(level) + ".json";
    std::ifstream in(test_support::GameAssetsFolder() + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    game::LevelParseResult parsed = game::ParseLevelData(text.str(), name);
    EXPECT_TRUE(parsed.level) << parsed.error;
    return parsed.level.value_or(game::LevelData{});
}

/// Runs `scene` headless in a profile that has completed every level before
/// `unlocked` (none when 0), with `script`.
Result RunLevel(const std::string& scene, const std::string& arguments, const std::string& script, int unlocked = 0) {
    if (test_support::GameBinary().empty()) return {-1, "TRAINSIM_BINARY is not set"};
    test_support::TempFolder folder("trainsim-levels");
    if (unlocked > 0) engine::SqliteStore::Open(folder.File("store.db"))->SetInt("UnloackedLevelsCount", unlocked);
    std::ofstream(folder.File("run.txt")) << script;
    return test_support::RunGame("--headless --no-ads --stats --profile '" + folder.Path().string() + "' --scene " +
                                 scene + " " + arguments + " --script '" + folder.File("run.txt") + "'");
}

/// The `--stats` figure `name`, or −1.
double Stat(const std::string& output, const std::string& name) {
    const size_t at = output.find(name + "=");
    return at == std::string::npos ? -1.0 : std::stod(output.substr(at + name.size() + 1));
}

struct Drive {
    int level;
    int train;  ///< the locomotives take turns: the first, a middling one and the dearest
};

void PrintTo(const Drive& d, std::ostream* out) { *out << "Level" << d.level << " with locomotive " << d.train; }

class EveryLevel : public ::testing::TestWithParam<Drive> {};

TEST_P(EveryLevel, TheAutopilotCompletesItWithinItsClockAndUnlocksTheNext) {
    const Drive d = GetParam();
    const game::LevelData level = ReadLevel(d.level);
    // Completing level N unlocks N + 1; completing the last leads back to the first
    // and leaves the count at the number of levels.
    const int unlocked = d.level == kLevels ? kLevels : d.level + 1;
    const Result r = RunLevel("Level" + std::to_string(d.level), "--autopilot --train " + std::to_string(d.train),
                              "wait-active LC_PopUp " + std::to_string(level.levelTime) + "\n"
                              "expect-inactive LF_PopUp\n"
                              "expect-key TotalCoins 2000\n"
                              "expect-key UnloackedLevelsCount " + std::to_string(unlocked) + "\n"
                              "expect-text LC_Score 1000\n" +
                                  // After dark the driver has switched the headlight on.
                                  (level.look.Lamps() ? "expect-active Headlight\n" : "") + "quit\n",
                              d.level > 1 ? d.level : 0);
    ASSERT_EQ(r.status, 0) << r.output;
    const double seconds = Stat(r.output, "game_seconds");
    ASSERT_GT(seconds, 0.0) << r.output;
    if (d.level >= 3) {
        // A good driver keeps 10 to 25 % of the clock in hand.
        const double margin = 1.0 - seconds / level.levelTime;
        EXPECT_GE(margin, 0.10) << "completed in " << seconds << " s of " << level.levelTime;
        EXPECT_LE(margin, 0.25) << "completed in " << seconds << " s of " << level.levelTime;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel,
                         ::testing::Values(Drive{1, 0}, Drive{2, 4}, Drive{3, 8}, Drive{4, 0}, Drive{5, 4},
                                           Drive{6, 8}, Drive{7, 0}, Drive{8, 4}, Drive{9, 8}, Drive{10, 0},
                                           Drive{11, 4}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

struct ScreenDrive {
    int level;
    const char* lever;
};

void PrintTo(const ScreenDrive& d, std::ostream* out) { *out << "Level" << d.level << " at lever " << d.lever; }

class EveryLevelByTheScreen : public ::testing::TestWithParam<ScreenDrive> {};

TEST_P(EveryLevelByTheScreen, ADriverWhoFollowsWhatTheScreenShowsCompletesIt) {
    // Locomotive 0 driven by what the screen shows: one lever held, the way the
    // route guidance names, the brake while the signal hint warns and from the
    // brake hint on. At 0.7 (the careful driver) the clock leaves at least 5 s.
    const ScreenDrive d = GetParam();
    const game::LevelData level = ReadLevel(d.level);
    const Result r = RunLevel("Level" + std::to_string(d.level), "--train 0",
                              std::string("drive-by-hints ") + d.lever + "\n"
                              "wait-active LC_PopUp " + std::to_string(level.levelTime) + "\n"
                              "expect-inactive LF_PopUp\n"
                              "expect-text LC_Score 1000\n"
                              "quit\n",
                              d.level > 1 ? d.level : 0);
    ASSERT_EQ(r.status, 0) << r.output;
    if (std::string(d.lever) == "0.7") {
        EXPECT_LE(Stat(r.output, "game_seconds"), level.levelTime - 5.0) << "the careful driver needs 5 s in hand";
    }
}

std::vector<ScreenDrive> EveryLevelAtThreeLevers() {
    std::vector<ScreenDrive> drives;
    for (int level = 1; level <= kLevels; ++level) {
        for (const char* lever : {"0.7", "0.75", "0.95"}) drives.push_back({level, lever});
    }
    return drives;
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelByTheScreen, ::testing::ValuesIn(EveryLevelAtThreeLevers()),
                         [](const auto& info) {
                             std::string lever = info.param.lever;
                             lever.erase(lever.find('.'), 1);
                             return "Level" + std::to_string(info.param.level) + "Lever" + lever;
                         });

// Level6's timber train is long and slow: the autopilot meets its signal red, the
// signal hint tells the driver so, and the level is still completed once it has cleared.
TEST(HeldSignal, Level6WarnsOfTheRedSignalAndIsCompletedAfterIt) {
    const game::LevelData level = ReadLevel(6);
    const Result r = RunLevel("Level6", "--autopilot",
                              "wait-active SignalHint 120\n"
                              "expect-inactive LF_PopUp\n"
                              "wait-inactive SignalHint 60\n"
                              "wait-active LC_PopUp " + std::to_string(level.levelTime) + "\n"
                              "expect-inactive LF_PopUp\n"
                              "quit\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

struct Failure {
    int level;
    const char* how;
    const char* script;  ///< must fail the level before `within` seconds
    int within;
    int train = 0;  ///< the locomotive
};

void PrintTo(const Failure& f, std::ostream* out) { *out << "Level" << f.level << ": " << f.how; }

class EveryLevelFails : public ::testing::TestWithParam<Failure> {};

TEST_P(EveryLevelFails, WhenDrivenBadly) {
    const Failure f = GetParam();
    const std::string how = f.how;
    const char* reason = how == "the clock"            ? "Time is up: the train did not reach the station in time."
                         : how == "a crossing train"   ? "You hit a crossing train: wait at its red signal."
                         : how == "a sharp curve"      ? "Too fast for the curve: keep to the red-rimmed limit."
                         : how == "the works"          ? "You hit an obstacle on the line."
                                                       : "You ran into the buffer stop.";
    const Result r = RunLevel("Level" + std::to_string(f.level), "--train " + std::to_string(f.train),
                              std::string(f.script) + "wait-active LF_PopUp " + std::to_string(f.within) + "\n"
                              "expect-text LF_Reason \"" + reason + "\"\n"
                              "expect-inactive LC_PopUp\n"
                              "expect-key TotalCoins 1000\n"
                              "expect-no-key UnloackedLevelsCount\n"
                              "quit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    if (how == "the clock") {
        // It failed because the time ran out, not earlier.
        EXPECT_GE(Stat(r.output, "game_seconds"), ReadLevel(f.level).levelTime) << r.output;
    }
}

// A full lever meets the crossing train long before the line's end; the wrong
// turn ends at a siding's buffer stop; a crawl runs out of time; a full lever
// through a sharp curve's limit throws the train from the rails; kept straight on
// past a loop, the train runs into the works on the main line.
constexpr const char* kFullSpeed = "wait 0.5\nslide scrollbar 1\n";
// Full lever, and on again at full lever after the overspeed point's emergency brake,
// the points set to the left for Level11's loop round the works on the main line.
constexpr const char* kFullSpeedOnAfterTheEmergencyBrake =
    "wait 0.5\nslide scrollbar 1\nwait-active OverspeedNotice 60\nwait-inactive OverspeedNotice 30\nslide scrollbar 1\n"
    "tap TurnLeftBtn\n";
constexpr const char* kCrawl = "wait 0.5\nslide scrollbar 0.2\n";

INSTANTIATE_TEST_SUITE_P(
    Levels, EveryLevelFails,
    ::testing::Values(
        Failure{3, "the wrong junction", "wait 0.5\ntap TurnLeftBtn\nslide scrollbar 0.5\n", 80},
        Failure{3, "a sharp curve", kFullSpeed, 80},
        Failure{4, "the clock", kCrawl, 170},
        Failure{5, "a crossing train", kFullSpeed, 35},
        Failure{6, "the wrong junction", "wait 0.5\ntap TurnLeftBtn\nslide scrollbar 0.5\n", 80},
        Failure{7, "a crossing train", kFullSpeed, 55},
        Failure{8, "the clock", kCrawl, 240},
        Failure{9, "the wrong junction", "wait 0.5\ntap TurnRightBtn\nslide scrollbar 0.5\n", 80},
        Failure{10, "the wrong junction", "wait 0.5\ntap TurnRightBtn\nslide scrollbar 0.5\n", 80},
        Failure{11, "a crossing train", kFullSpeedOnAfterTheEmergencyBrake, 120},
        Failure{11, "the works", "wait 0.5\nslide scrollbar 0.4\n", 200},
        // The dearest locomotive, faster at full lever, meets the crossing trains too.
        Failure{5, "a crossing train", kFullSpeed, 35, 8},
        Failure{11, "a crossing train", kFullSpeedOnAfterTheEmergencyBrake, 120, 8}),
    [](const auto& info) {
        const std::string train = info.param.train == 0 ? "" : "Locomotive" + std::to_string(info.param.train);
        std::string how;  // "a sharp curve" → "ASharpCurve"
        bool word = true;
        for (const char ch : std::string(info.param.how)) {
            if (ch == ' ') {
                word = true;
            } else {
                how += word ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                word = false;
            }
        }
        return "Level" + std::to_string(info.param.level) + train + how;
    });

}  // namespace
