#pragma once
// The game binary's command line (see the README for the contract).

#include <optional>
#include <string>
#include <vector>

#include "platform/clock/LocalDateTime.h"

namespace engine {

struct CommandLine {
    bool headless = false;
    std::string profile;       ///< "" = the platform's per-user data folder
    std::string scene;         ///< "" = start in the first scene
    std::string script;        ///< automation script file
    bool autopilot = false;
    bool dumpStore = false;
    bool stats = false;
    std::optional<double> seconds;  ///< end after this many unscaled game seconds
    int width = 1280;
    int height = 720;
    std::string settings;      ///< settings file (JSON)
    bool noAds = false;
    std::optional<int> train;  ///< locomotive index chosen on the command line
    std::optional<LocalDateTime> clock;  ///< the device clock's local time at the start
    bool help = false;
};

/// Parses argv. On a usage error returns false with `error` set (the app prints
/// it with the usage text and exits with status 2).
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

/// The usage text printed by --help and after a usage error.
std::string UsageText();

}  // namespace engine
