#pragma once
// The part of the app that differs between a windowed and a headless run: which
// frame systems exist (window, renderer, sound device), where input comes from,
// how long a frame is, and who calls the frames.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class RenderSystem;
class ScriptRunner;
struct CommandLine;

class AppPlatform {
public:
    /// Sets up the engine's frame systems for this run (a window titled `title`
    /// unless headless); null with `error` set when a window cannot be opened.
    static std::unique_ptr<AppPlatform> Create(Engine& engine, const CommandLine& options, const std::string& title,
                                               std::string& error);

    virtual ~AppPlatform() = default;

    /// Start of a frame: pumps the window's events. False once the player closed the window.
    virtual bool BeginFrame() = 0;
    /// Real seconds the coming frame advances by (1/60 exactly in headless runs).
    virtual double FrameDelta() = 0;
    /// End of a frame (after the engine's frame; pacing in windowed runs).
    virtual void EndFrame() {}
    /// Drives the run: calls `frame` once per frame until it returns false, then
    /// `done`. The desktop loops over `frame`; a platform with a frame callback of
    /// its own (a browser) calls `frame` from it and `done` when it returns false.
    /// In a browser the calls come after this returns, so `frame` and `done` must
    /// not refer to anything on the caller's stack.
    void RunFrames(std::function<bool()> frame, std::function<void()> done);
    /// True when frames follow the display (a window); false when they run as fast
    /// as the CPU allows (headless: several frames per browser callback).
    virtual bool PacedByDisplay() const { return true; }
    /// The renderer of a windowed run; null when headless.
    virtual RenderSystem* Renderer() { return nullptr; }
    /// Adds the script commands that need this platform (input, screenshots).
    virtual void RegisterCommands(ScriptRunner& /*runner*/) {}

    /// Called with true when the app goes to the background (minimised window,
    /// phone app sent away) and with false when it comes back.
    void SetPauseHandler(std::function<void(bool paused)> handler) { pauseHandler_ = std::move(handler); }
    /// True while the app is in the background.
    bool Paused() const { return paused_; }
    /// Tells the handler again that the app is in the background (for what came
    /// up since it was first told).
    void RepeatPause() {
        if (paused_ && pauseHandler_) pauseHandler_(true);
    }

protected:
    void NotifyPause(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        if (pauseHandler_) pauseHandler_(paused);
    }

private:
    std::function<void(bool)> pauseHandler_;
    bool paused_ = false;
};

/// Folder of the game's data files (level data, settings, fonts we own).
std::string AssetsFolder();

}  // namespace engine
