// Every game action reaches the save as one commit: the whole game runs headless
// in a child process from a seasoned save (50,000 coins, three locomotives, level
// 6, a day-2 prize waiting), plays up to the action, and is killed at each file
// write of the action in turn (before the write, or half way through it). After
// every kill the save opens whole and holds either the state from before the
// action or the state after it, never a part of the action.
//
// Every key the runs store is one of the key table's, within its range.
//
// TRAINSIM_ACTION_KILLS=full kills half way through each write too (scripts/crash-test);
// the suite kills before each write.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/SaveKeys.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/script/ScriptRunner.h"
#include "platform/store/FaultyVfs.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "scenes/SceneRegistry.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::map<std::string, std::string>;
using Seed = std::vector<std::pair<std::string, std::variant<std::int32_t, std::string>>>;

constexpr const char* kClock = "2026-12-24T09:15:00";

/// A save in the middle of a game: 50,000 coins, locomotives 1, 3 and 5, level 6
/// open, the garage visited, the prize of day 2 waiting since an hour ago.
Seed SeasonedSave() {
    Seed seed = {{"TotalCoins", 50000},
                 {"Train1", 1},
                 {"TRAINS", std::string("1#0#1#0#1#0#0#0#0")},
                 {"UnloackedLevelsCount", 6},
                 {"RateDone", 0},
                 {"ShareDone", 0},
                 {"PageCount", 6},
                 {"PlayDate", std::string("2026-12-24T08:15:00")},
                 {"RewardDay", 2},
                 {"RewardCount", 1},
                 {"ClaimDone", std::string("no")},
                 {"SpinDone", std::string("no")},
                 {"Total_Train_Passed", 10}};
    const int counts[] = {0, 3, 5, 7, 9, 11, 13, 15, 18};
    for (int i = 0; i < 9; ++i) seed.push_back({"Train" + std::to_string(i + 1) + "_video_count", counts[i]});
    return seed;
}

struct ActionCase {
    const char* name;
    const char* scene;
    Seed changedSeed;  ///< put over the seasoned save
    /// The run: "arm" (or "arm-when KEY VALUE", which waits for the key's value)
    /// comes right before the action; the script quits soon after it.
    const char* script;
    std::vector<std::string> changes;  ///< keys the action changes together
    const char* extraArgs = "--no-ads";
};

void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

const ActionCase kActions[] = {
    {"Purchase", "TrainSelection", {},
     "wait 0.5\ntap rightArrow\nwait 0.6\narm\ntap buyBtn\nwait 0.5\nexpect-key TRAINS 1#1#1#0#1#0#0#0#0\nquit\n",
     {"TotalCoins", "TRAINS"}},
    {"VideoUnlock", "TrainSelection", {{"Train2_video_count", 1}},
     "wait 0.5\ntap rightArrow\nwait 0.6\narm\ntap WatchVideoForUnlock\nwait 3\nexpect-key TRAINS 1#1#1#0#1#0#0#0#0\nquit\n",
     {"Train2_video_count", "TRAINS"}, ""},
    {"Claim", "Menu", {},
     "wait-active DailyReward 2\nwait 0.6\narm\ntap ClaimBtn\nwait 0.5\nexpect-key ClaimDone yes\nquit\n",
     {"TotalCoins", "RewardCount", "ClaimDone"}},
    {"DayAdvance", "Menu", {{"PlayDate", std::string("2026-12-23T08:00:00")}, {"ClaimDone", std::string("yes")}},
     "arm\nwait 0.5\nexpect-key RewardDay 3\nquit\n", {"RewardDay", "ClaimDone", "PlayDate"}},
    {"ChannelReward", "TrainSelection", {},
     "wait 0.5\narm\ntap youtubeBTN\nwait 0.5\nexpect-key isSubscribed 1\nquit\n", {"TotalCoins", "isSubscribed"}},
    {"DownloadReward", "TrainSelection", {},
     "wait 0.5\narm\ntap donwloadNowImageSprite\nwait 0.5\nexpect-key TotalCoins 55000\nquit\n", {"TotalCoins"}},
    {"LevelCompletion", "Level1", {{"UnloackedLevelsCount", 1}},
     "arm\nautopilot on\nwait-active LC_PopUp 200\nwait 0.2\nexpect-key UnloackedLevelsCount 2\nquit\n",
     {"UnloackedLevelsCount", "TotalCoins"}},
    {"MiniLevelCompletion", "Level1_PaperTrain", {},
     "autopilot on\narm-when Total_Train_Passed 13\nwait-active LevelComplete 120\nwait 0.5\nquit\n",
     {"Total_Train_Passed", "LevelStars1", "LevelsUnlocked", "TotalScore", "TotalCoins"}},
    {"ShareStep", "TrainSelection", {},
     "wait 0.5\ntap BTN_Offer\nwait 0.6\narm\ntap ShareFB\nwait 0.5\nexpect-key ShareDone 1\nquit\n",
     {"ShareDone", "UnloackedLevelsCount", "PageCount"}},
};

bool FullSweep() {
    const char* text = std::getenv("TRAINSIM_ACTION_KILLS");
    return text != nullptr && std::string(text) == "full";
}

Entries Read(const std::string& path, bool* healthy = nullptr) {
    auto store = engine::SqliteStore::Open(path);
    if (healthy) *healthy = store->DamagedCopy().empty() && !store->Unsaved();
    Entries entries;
    for (const auto& [key, value] : store->Entries()) entries[key] = value;
    return entries;
}

/// What a child run came to.
struct ChildRun {
    bool killed = false;  ///< ended by SIGKILL (at the chosen write)
    int status = -1;      ///< exit status otherwise
    long writes = 0;      ///< writes after "arm" (a run that was not killed)
};

class ActionCrash : public ::testing::TestWithParam<ActionCase> {
protected:
    void SetUp() override {
        const ActionCase& c = GetParam();
        profile_ = folder_.Path() / "profile";
        fs::create_directories(profile_);
        std::ofstream(folder_.File("run.txt")) << c.script;
        std::ofstream(folder_.File("settings.json")) << R"({ "house_ads_seconds": 1 })";
        {
            auto store = engine::SqliteStore::Open(StorePath());
            Seed seed = SeasonedSave();
            seed.insert(seed.end(), c.changedSeed.begin(), c.changedSeed.end());
            for (const auto& [key, value] : seed) {
                if (const auto* number = std::get_if<std::int32_t>(&value)) {
                    store->SetInt(key, *number);
                } else {
                    store->SetString(key, std::get<std::string>(value));
                }
            }
        }
        fs::copy_file(StorePath(), folder_.File("seed.db"));
    }

    std::string StorePath() const { return (profile_ / "store.db").string(); }

    /// Puts the seasoned save back as the profile's only file.
    void Restore() {
        fs::remove_all(profile_);
        fs::create_directories(profile_);
        fs::copy_file(folder_.File("seed.db"), StorePath());
    }

    /// Runs the game in a child process; `killAt` > 0 kills it at that write after "arm".
    ChildRun RunGame(long killAt, bool torn) {
        int report[2];
        if (::pipe(report) != 0) return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(report[0]);
            Child(killAt, torn, report[1]);
        }
        ::close(report[1]);
        ChildRun run;
        if (::read(report[0], &run.writes, sizeof run.writes) != sizeof run.writes) run.writes = 0;
        ::close(report[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    [[noreturn]] void Child(long killAt, bool torn, int report) {
        engine::GetLogger().SetConsoleEnabled(false);
        engine::ResetProcessState();
        test_support::MakeFaultyVfsDefault();
        engine::AppHooks hooks;
        hooks.registerScenes = &game::RegisterAllScenes;
        hooks.configure = &game::ConfigureGame;
        hooks.applicationPaused = &game::ApplicationPaused;
        hooks.registerCommands = [killAt, torn](engine::ScriptRunner& runner) {
            game::RegisterGameCommands(runner);
            using Step = engine::ScriptRunner::Step;
            runner.RegisterCommand("arm", 0, 0, [killAt, torn](const auto&, auto&) {
                test_support::CountWrites(killAt, torn);
                return Step::Done;
            });
            runner.RegisterCommand("arm-when", 2, 2, [killAt, torn](const auto& c, auto& ctx) {
                for (const auto& [key, value] : ctx.engine.GetServices().template Get<engine::KeyValueStore>()->Entries()) {
                    if (key != c.args[0] || value != c.args[1]) continue;
                    test_support::CountWrites(killAt, torn);
                    return Step::Done;
                }
                return ctx.elapsed < 120.0 ? Step::Continue : ctx.Fail("the key never took the value");
            });
        };
        std::vector<std::string> args = {"--headless", "--profile", profile_.string(), "--scene", GetParam().scene,
                                         "--script", folder_.File("run.txt"), "--settings", folder_.File("settings.json"),
                                         "--clock", kClock};
        if (std::string(GetParam().extraArgs) == "--no-ads") args.push_back("--no-ads");
        const int status = engine::RunApp(args, hooks);
        const long writes = test_support::WritesCounted();
        (void)!::write(report, &writes, sizeof writes);
        ::_exit(status);
    }

    test_support::TempFolder folder_{"trainsim-action-kill"};
    fs::path profile_;
};

std::string Describe(const Entries& entries, const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        const auto it = entries.find(key);
        text += key + "=" + (it == entries.end() ? std::string("(none)") : it->second) + " ";
    }
    return text;
}

TEST_P(ActionCrash, AKillAtAnyWriteLeavesTheStateBeforeOrAfterTheWholeAction) {
    const ActionCase& c = GetParam();
    // The whole action, once, without a kill: how many writes it takes and what it leaves.
    const ChildRun whole = RunGame(0, false);
    ASSERT_FALSE(whole.killed);
    if (whole.status != 0) {
        std::ifstream log(profile_ / "game.log");
        std::cout << log.rdbuf();
        for (auto& [k, v] : Read(StorePath())) std::cout << k << "=" << v << "\n";
    }
    ASSERT_EQ(whole.status, 0) << "the script failed; see game.log in " << profile_;
    ASSERT_GT(whole.writes, 0) << "the action wrote nothing";
    const Entries after = Read(StorePath());
    // Everything the game stored is a key of the table, within its range.
    for (const auto& [key, value] : after) {
        if (const game::IntKey* known = game::SaveKeys::FindInt(key)) {
            const long number = std::stol(value);
            EXPECT_TRUE(number >= known->min && number <= known->max) << key << "=" << value << " is out of its range";
        } else {
            EXPECT_NE(game::SaveKeys::FindText(key), nullptr) << key << " is stored but not in the key table";
        }
    }

    Entries before;
    int kills = 0;
    for (const bool torn : {false, true}) {
        if (torn && !FullSweep()) break;
        for (long n = 1; n <= whole.writes; ++n) {
            SCOPED_TRACE((torn ? "half of write " : "before write ") + std::to_string(n) + " of " +
                         std::to_string(whole.writes));
            Restore();
            const ChildRun run = RunGame(n, torn);
            ASSERT_TRUE(run.killed) << "the run did not reach write " << n << " (status " << run.status << ")";
            ++kills;
            bool healthy = false;
            const Entries state = Read(StorePath(), &healthy);
            EXPECT_TRUE(healthy) << "the save did not open whole";
            if (n == 1 && !torn) {
                before = state;  // nothing of the action reached the file
                for (const std::string& key : c.changes) {
                    EXPECT_NE(before.count(key) ? before.at(key) : "", after.count(key) ? after.at(key) : "")
                        << key << " is not changed by the action";
                }
            }
            EXPECT_TRUE(state == before || state == after)
                << "a part of the action: " << Describe(state, c.changes) << "\nbefore: " << Describe(before, c.changes)
                << "\nafter:  " << Describe(after, c.changes);
        }
    }
    std::cout << c.name << ": writes=" << whole.writes << " kills=" << kills << "\n";
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionCrash, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

}  // namespace
