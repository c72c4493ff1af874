// The placeholder menu driven from outside, headless, through the same input
// path as a finger: widgets, and a tap on a 3D object.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using test_support::GameResult;

// Runs the built game as a separate process on a script of taps and expectations, and judges it by
// exit status and output. Each call makes its own profile folder and deletes it afterwards, so
// every script starts as a first run with nothing saved. Status 0 means that the script's steps
// held; a step that fails gives status 1, with a message in the output.
GameResult RunScript(const std::string& script) {
    // The process id keeps test processes running side by side apart. Calls within one process
    // share the name, so they must not overlap.
    const fs::path folder = fs::temp_directory_path() / ("trainsim-menu-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "menu.txt";
    // The temporary stream is closed at the end of this statement, so the script is completely on
    // disk before the game opens it.
    std::ofstream(file) << script;
    GameResult result = test_support::RunGame("--headless --profile '" + folder.string() + "' --script '" +
                                              file.string() + "'");
    fs::remove_all(folder);
    return result;
}

TEST(MenuPlaceholder, WidgetsAnswerTheFinger) {
    const GameResult r = RunScript(
        "wait-scene Menu 2\n"
        "toggle LampToggle on\n"
        "expect-text Status \"Headlight on\"\n"
        "slide SpeedSlider 0.75\n"
        "expect-active Title\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(MenuPlaceholder, PlayLeadsThroughTheGarageAndLevelSelectionIntoALevel) {
    // The later waits do not name the Loading scene: their 10 s limits have to cover the time it
    // stays up as well as the change of scene.
    const GameResult r = RunScript(
        "wait-scene Menu 2\n"
        "tap Play\n"
        "wait-scene Loading 2\n"
        "wait-scene TrainSelection 10\n"
        "tap playBtn\n"
        "wait-scene LevelSelection 10\n"
        "expect-active Level2\n"  // shown, but not unlocked before Level1 is completed
        "tap Level1\n"
        "wait-scene Level1 10\n"
        "expect-active scrollbar\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(MenuPlaceholder, ALockedLevelCannotBeChosen) {
    const GameResult r = RunScript(
        "tap Play\n"
        "wait-scene TrainSelection 10\n"
        "tap playBtn\n"
        "wait-scene LevelSelection 10\n"
        "tap Level2\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("'Level2' is not interactable"), std::string::npos) << r.output;
}

TEST(MenuPlaceholder, TapOnTheLocomotiveReachesIt) {
    const GameResult r = RunScript(
        "wait 0.2\n"
        "tap Locomotive\n"
        "expect-text Status \"New livery\"\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(MenuPlaceholder, ScriptNamingAMissingControlFails) {
    const GameResult r = RunScript("tap NoSuchButton\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("menu.txt:1:"), std::string::npos) << r.output;
}

TEST(GameStart, FirstRunGrantIsStoredWhateverTheFirstScene) {
    const GameResult r = RunScript(
        "wait 0.1\n"
        "expect-key TotalCoins 1000\n"
        "expect-key Train1 1\n"
        "expect-key TRAINS 1#0#0#0#0#0#0#0#0\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
