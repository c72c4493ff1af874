// The game program from the outside: exit codes, messages, the stored data
// across runs. Runs the built binary.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <cstdio>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/ProfileLock.h"
#include "platform/store/SqliteStore.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using test_support::GameBinary;
using test_support::GameResult;
using test_support::RunGame;

// Gives each test a fresh profile folder, named by process id and test so that runs do not meet,
// and removes it afterwards. Tests prepare files or a store in it, run the game as a separate
// process, and judge it by exit status, output and what is left in the folder.
class AppCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing binary gives
        // this one message.
        if (GameBinary().empty() || !fs::exists(GameBinary())) GTEST_FAIL() << "TRAINSIM_BINARY is not the built game";
        profile_ = fs::temp_directory_path() / ("trainsim-cli-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(profile_);
        fs::create_directories(profile_);
    }
    void TearDown() override { fs::remove_all(profile_); }
    std::string Profile() const { return "--profile '" + profile_.string() + "'"; }
    // Returns the path already in quotes, ready to be put into an argument string. The temporary
    // stream closes at the end of its statement, so the text is on disk before the game starts.
    std::string WriteFile(const std::string& name, const std::string& text) {
        const fs::path path = profile_ / name;
        std::ofstream(path) << text;
        return "'" + path.string() + "'";
    }
    fs::path profile_;
};

TEST_F(AppCommandLine, HeadlessRunEndsAfterItsSecondsWithStats) {
    const GameResult r = RunGame("--headless --seconds 1 --stats " + Profile());
    EXPECT_EQ(r.status, 0) << r.output;
    // One second is 60 frames of 1/60; the blank after the number keeps 600 from matching.
    EXPECT_NE(r.output.find("frames=60 "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("game_seconds=1.000"), std::string::npos) << r.output;
    // Only the names are checked, since the times differ from machine to machine and run to run.
    for (const char* name : {"wall_seconds=", "update_ms_p50=", "update_ms_p99=", "render_ms_p50=", "render_ms_p99=", "update_ms_max=", "render_ms_max=", "scene_load_ms=", "first_frame_ms=", "position_hash=", "scenery_hash="}) {
        EXPECT_NE(r.output.find(name), std::string::npos) << name;
    }
    EXPECT_TRUE(fs::exists(profile_ / "game.log"));
}

// The window, drawing, sound and network libraries are opened when first used; a headless
// level uses none of them, so its start pays for none (nor for the libraries they bring along).
TEST_F(AppCommandLine, AHeadlessLevelLoadsNoWindowSoundOrNetworkLibrary) {
    // Started through env to set LD_DEBUG, which makes the dynamic loader report the library files
    // it handles in the output.
    const GameResult r = test_support::RunProgram(
        "/usr/bin/env", "LD_DEBUG=files '" + GameBinary() + "' --headless --scene Level1 --autopilot --no-ads --seconds 2 " +
                            Profile());
    EXPECT_EQ(r.status, 0) << r.output;
    // The physics library is needed by a level, so its entry proves the report is there. Without
    // this check, an empty report would pass all the absence checks below.
    ASSERT_NE(r.output.find("file=libBulletDynamics"), std::string::npos) << "no loader report";
    for (const char* library : {"file=libSDL2", "file=libepoxy", "file=libcurl", "file=libopenal", "file=libX11",
                                "file=libssl", "file=libasound"}) {
        EXPECT_EQ(r.output.find(library), std::string::npos) << library;
    }
}

TEST_F(AppCommandLine, UsageAndStartUpErrorsExitWithTwo) {
    struct Case {
        std::string args;
        std::string message;
    };
    // Each of these must end with status 2, apart from the 1 of a failed script expectation.
    // /dev/zero never ends, so the size limit has to hold while reading. The first clock value has
    // the right form but names a day that does not exist; the second lacks the time.
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--headless --seconds abc", "--seconds"},
        {"--headless --scene NoSuchScene", "no scene named 'NoSuchScene'"},
        {"--headless --script /no/such/script.txt", "cannot read the script"},
        {"--headless --script /dev/zero", "cannot read the script: '/dev/zero' is larger than 4 MiB"},
        {"--headless --settings /dev/zero", "cannot read the settings file: '/dev/zero' is larger than 1 MiB"},
        {"--headless --settings " + WriteFile("bad.json", "{\"game_id\": 5,"), "not valid JSON"},
        {"--profile", "--profile"},
        {"--headless --clock 2026-02-30T09:15:00", "--clock needs a local date and time"},
        {"--headless --clock 2026-12-24", "--clock needs a local date and time"},
    };
    for (const Case& c : cases) {
        // The bare --profile must stay the last word, since anything appended would be taken as
        // its value.
        const GameResult r = RunGame(c.args + " " + (c.args == "--profile" ? "" : Profile()));
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(AppCommandLine, FailedExpectationExitsWithOneAndNamesItsLine) {
    const std::string script = WriteFile("check.txt", "# a check\nwait 0.2\nexpect-scene Level1\nquit\n");
    const GameResult r = RunGame("--headless --script " + script + " " + Profile());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("check.txt:3: expected scene 'Level1', active scene is 'Menu'"), std::string::npos)
        << r.output;

    // Has no quit at its end: a script that runs out with its expectations met also ends with
    // status 0.
    const std::string good = WriteFile("good.txt", "wait-scene Menu 2\nexpect-scene Menu\nexpect-no-key Nothing\n");
    EXPECT_EQ(RunGame("--headless --script " + good + " " + Profile()).status, 0);
}

TEST_F(AppCommandLine, DumpStoreShowsWhatEarlierRunsStored) {
    {
        // The inner scope closes the store before the game opens the same file.
        auto store = engine::SqliteStore::Open((profile_ / "store.db").string());
        ASSERT_NE(store, nullptr);
        store->SetInt("TotalCoins", 2500);
        store->SetString("TRAINS", "1#0#0#0#0#0#0#0#0");
    }
    const GameResult r = RunGame("--headless --seconds 0.1 --dump-store " + Profile());
    EXPECT_EQ(r.status, 0) << r.output;
    // The keys come out in byte order, not in the order they were stored: "TRAINS" sorts before
    // "TotalCoins" because a capital R comes before a small o.
    EXPECT_NE(r.output.find("TRAINS=1#0#0#0#0#0#0#0#0\nTotalCoins=2500\n"), std::string::npos) << r.output;

    const std::string script = WriteFile("keys.txt", "expect-key TotalCoins 2500\nexpect-key TotalCoins 1\n");
    const GameResult check = RunGame("--headless --script " + script + " " + Profile());
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.output.find("keys.txt:2: key 'TotalCoins' is '2500', expected '1'"), std::string::npos)
        << check.output;
}

TEST_F(AppCommandLine, ASecondGameOnTheSameProfileSaysSoAndLeavesTheSaveAlone) {
    {
        auto store = engine::SqliteStore::Open((profile_ / "store.db").string());
        store->SetInt("TotalCoins", 2500);
    }
    // Another game holds the profile (as the game itself does, for as long as it runs).
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    // The lock is held by a real second process. The child takes it, reports through the pipe and
    // then sleeps with the lock object still in scope until it is killed; it must never return
    // into the test framework.
    const pid_t other = ::fork();
    if (other == 0) {
        engine::ProfileLock::Result result;
        const auto lock = engine::ProfileLock::Acquire(profile_.string(), result);
        const char taken = result == engine::ProfileLock::Result::Taken ? 'y' : 'n';
        (void)!::write(held[1], &taken, 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 'n';
    // Blocks until the child has tried for the lock. Without this wait the game could start first
    // and find the profile free.
    ASSERT_EQ(::read(held[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');

    // The result is only stored here and checked after the child has been killed and reaped, so a
    // failed check leaves no process behind that still holds the profile.
    const GameResult second = RunGame("--headless --seconds 0.1 --dump-store " + Profile());
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    EXPECT_EQ(second.status, 2) << second.output;
    EXPECT_NE(second.output.find("another trainsim is running on the profile"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("TotalCoins"), std::string::npos) << "it stopped before opening the save";

    // Once the other has ended (even killed), the profile is free again and the save is whole.
    const GameResult after = RunGame("--headless --seconds 0.1 --dump-store " + Profile());
    EXPECT_EQ(after.status, 0) << after.output;
    EXPECT_NE(after.output.find("TotalCoins=2500"), std::string::npos) << after.output;
    // No file with "damaged" in its name may turn up: neither the refused start nor the killed
    // holder may make the save look broken to the next run.
    for (const auto& entry : fs::directory_iterator(profile_)) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
}

TEST_F(AppCommandLine, AProfileLockThatCannotBeTakenStopsTheStart) {
    {
        auto store = engine::SqliteStore::Open((profile_ / "store.db").string());
        store->SetInt("TotalCoins", 2500);
    }
    // The lock file leads nowhere: no lock can be had, so no second game could be kept off.
    fs::create_symlink(profile_ / "gone" / "trainsim.lock", profile_ / "trainsim.lock");
    // The folder the link points into does not exist, so the lock file cannot be created through
    // it either. Unlike a file without write permission, this also stops a user with root rights.
    const GameResult r = RunGame("--headless --seconds 0.1 --dump-store " + Profile());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("trainsim.lock cannot be opened"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("not starting"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("TotalCoins"), std::string::npos) << "it stopped before opening the save";
}

TEST_F(AppCommandLine, AStoreThatCannotBeWrittenIsShownAndTheGameGoesOn) {
    // A folder in place of the database cannot be opened as one, and the folder inside keeps it
    // from being removed as an empty directory.
    fs::create_directories(profile_ / "store.db" / "in-the-way");
    const std::string script = WriteFile("notice.txt",
                                         "wait-scene Menu 5\n"
                                         "wait-active StoreUnsaved 2\n"
                                         "expect-text NoticeText \"Progress cannot be saved\"\n"
                                         "quit\n");
    const GameResult r = RunGame("--headless --script " + script + " " + Profile());
    // The script ends with 0 only if the notice appeared within its two seconds with the expected
    // text, so this status covers the script's checks as well.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("cannot be written"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_directory(profile_ / "store.db" / "in-the-way")) << "what was in its place is left alone";
}

}  // namespace
