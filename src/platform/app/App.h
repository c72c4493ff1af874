#pragma once
// The game program around the engine: command line, settings, profile folder,
// services, the frame step the platform drives (windowed or headless),
// automation scripts and the figures printed at exit.

#include <functional>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/core/LaunchOptions.h"

namespace engine {

class Engine;
class ScriptRunner;

/// What the game adds to the generic app.
struct AppHooks {
    /// Registers every scene builder (and templates) with the engine.
    std::function<void(Engine&)> registerScenes;
    /// Called once the engine and its services exist, before the first scene
    /// loads, with what the command line asks of the game (train, autopilot...).
    std::function<void(Engine&, const LaunchOptions&)> configure;
    /// Adds the game's own automation commands (autopilot on|off...).
    std::function<void(ScriptRunner&)> registerCommands;
    /// The app went to the background (true) or came back (false).
    std::function<void(Engine&, bool paused)> applicationPaused;
    /// The scene a run starts in when --scene is not given.
    std::string firstScene = "Menu";
    /// The window's title (the game's name).
    std::string windowTitle = "trainsim";
};

/// Runs the game; returns the process exit status (0 ok, 1 failed script, 2 usage
/// or start-up error).
int RunApp(const std::vector<std::string>& args, const AppHooks& hooks);

/// The per-user data folder used when --profile is not given.
std::string DefaultProfileFolder();

}  // namespace engine
