// The placeholder menu driven from outside, headless, through the same input
// path as a finger: widgets, and a tap on a 3D object.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string output;
};

Result RunScript(const std::string& script) {
    const char* binary = std::getenv("TRAINSIM_BINARY");
    if (binary == nullptr) return {};
    const fs::path folder = fs::temp_directory_path() / ("trainsim-menu-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "menu.txt";
    std::ofstream(file) << script;
    const std::string command = std::string("'") + binary + "' --headless --profile '" + folder.string() +
                                "' --script '" + file.string() + "' 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while (pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    const int raw = pipe ? pclose(pipe) : -1;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    fs::remove_all(folder);
    return result;
}

TEST(MenuPlaceholder, WidgetsAnswerTheFinger) {
    const Result r = RunScript(
        "wait-scene Menu 2\n"
        "tap Play\n"
        "tap Play\n"
        "expect-text Status \"Play pressed 2 times\"\n"
        "toggle LampToggle on\n"
        "expect-text Status \"Headlight on\"\n"
        "slide SpeedSlider 0.75\n"
        "expect-active Title\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(MenuPlaceholder, TapOnTheLocomotiveReachesIt) {
    const Result r = RunScript(
        "wait 0.2\n"
        "tap Locomotive\n"
        "expect-text Status \"New livery\"\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(MenuPlaceholder, ScriptNamingAMissingControlFails) {
    const Result r = RunScript("tap NoSuchButton\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("menu.txt:1:"), std::string::npos) << r.output;
}

TEST(GameStart, FirstRunGrantIsStoredWhateverTheFirstScene) {
    const Result r = RunScript(
        "wait 0.1\n"
        "expect-key TotalCoins 1000\n"
        "expect-key Train1 1\n"
        "expect-key TRAINS 1#0#0#0#0#0#0#0#0\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
