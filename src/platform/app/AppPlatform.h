#pragma once
// The part of the app that differs between a windowed and a headless run: which
// frame systems exist (window, renderer, sound device), where input comes from,
// and how long a frame is.

#include <memory>
#include <string>

namespace engine {

class Engine;
class ScriptRunner;
struct CommandLine;

class AppPlatform {
public:
    /// Sets up the engine's frame systems for this run; null with `error` set when
    /// a window was asked for and cannot be opened.
    static std::unique_ptr<AppPlatform> Create(Engine& engine, const CommandLine& options, std::string& error);

    virtual ~AppPlatform() = default;

    /// Start of a frame: pumps the window's events. False once the player closed the window.
    virtual bool BeginFrame() = 0;
    /// Real seconds the coming frame advances by (1/60 exactly in headless runs).
    virtual double FrameDelta() = 0;
    /// End of a frame (after the engine's frame; pacing in windowed runs).
    virtual void EndFrame() {}
    /// Adds the script commands that need this platform (input, screenshots).
    virtual void RegisterCommands(ScriptRunner& /*runner*/) {}
};

/// Folder of the game's data files (level data, settings, fonts we own).
std::string AssetsFolder();

}  // namespace engine
