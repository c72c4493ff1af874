#pragma once
// Runs the built game (TRAINSIM_BINARY, set by the test environment) as a child
// process and collects what it printed, for tests of the program from outside.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace test_support {

struct GameResult {
    int status = -1;     ///< exit status, or -1 when the game could not run or was killed
    std::string output;  ///< standard output and standard error together
};

/// The game binary under test, or "" when the environment does not name one.
inline std::string GameBinary() {
    const char* path = std::getenv("TRAINSIM_BINARY");
    return path ? path : "";
}

/// Runs `binary` with `args` (a shell-quoted argument string) and waits for it.
inline GameResult RunProgram(const std::string& binary, const std::string& args) {
    GameResult result;
    const std::string command = "'" + binary + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

/// Runs the game under test with `args`.
inline GameResult RunGame(const std::string& args) { return RunProgram(GameBinary(), args); }

}  // namespace test_support
