#include "platform/app/AppPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/app/CommandLine.h"
#include "platform/app/WebPage.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/net/HttpClient.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/script/InputCommands.h"
#include "platform/script/ScriptRunner.h"
#include "platform/sdl/Sdl.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/PictureDecoder.h"

namespace engine {

namespace {

/// No window and no sound device; frames of exactly 1/60 s as fast as the CPU allows.
class HeadlessPlatform final : public AppPlatform {
public:
    explicit HeadlessPlatform(Engine& engine) : engine_(engine), systems_(AddFrameSystems(engine)) {}
    /// Downloads run in real time: while one (or the decoding of a downloaded
    /// picture) is under way, frames keep pace with the wall clock (1/60 s each),
    /// so a reply takes as many game seconds as it would on a device; otherwise
    /// they run as fast as the CPU allows.
    bool BeginFrame() override {
        const auto now = std::chrono::steady_clock::now();
        const HttpClient* http = engine_.GetServices().Get<HttpClient>();
        const PictureDecoder* pictures = engine_.GetServices().Get<PictureDecoder>();
        if ((http != nullptr && http->ActiveRequests() > 0) || (pictures != nullptr && pictures->Pending() > 0)) {
            const auto due = lastFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(FrameClock::kHeadlessFrameTime));
            if (now < due) std::this_thread::sleep_until(due);
        }
        lastFrame_ = std::chrono::steady_clock::now();
        return true;
    }
    double FrameDelta() override { return FrameClock::kHeadlessFrameTime; }
    bool PacedByDisplay() const override { return false; }
    void RegisterCommands(ScriptRunner& runner) override {
        // No picture without a renderer: `screenshot` fails and says so.
        RegisterInputCommands(runner, *systems_.input, {});
    }

private:
    Engine& engine_;
    FrameSystems systems_;
    std::chrono::steady_clock::time_point lastFrame_;
};

/// A real window with the renderer and the sound device; frames take real time.
class WindowedPlatform final : public AppPlatform {
public:
    WindowedPlatform(Engine& engine, std::unique_ptr<Window> window) : engine_(engine), window_(std::move(window)) {
        FrameSystemsOptions options;
        options.addRenderer = [this](Engine& e) -> RenderSystem& {
            // The game's one window lives as long as the process: its pictures and
            // meshes need no copy of their own once they are on the GPU.
            RenderOptions render;
            render.releaseUploaded = true;
            // The page's canvas is drawn into directly: a copy of a phone's whole
            // screen each frame is more than a software GPU can afford.
            render.drawIntoWindow = web_page::InBrowser();
            render.sceneCanvas = web_page::InBrowser();
            return e.AddSystem(std::make_unique<RenderSystem>(*window_, render));
        };
        std::string audioError;
        OpenAlOptions audio;
        // The page's first frame does not wait for its music to be made: a
        // browser plays nothing before the player's first touch.
        audio.makeClipsInLaterFrames = web_page::InBrowser();
        options.audio = AudioSystem::CreateOpenAl(&audioError, audio);
        systems_ = AddFrameSystems(engine, std::move(options));
        if (Screen* screen = engine.GetServices().Get<Screen>()) {
            screen->width = window_->Width();
            screen->height = window_->Height();
        }
        LogInfo("window: " + window_->VideoDriver() + ", " + window_->RendererName());
        last_ = Clock::now();
    }

    RenderSystem* Renderer() override { return systems_.render; }

    void RegisterCommands(ScriptRunner& runner) override {
        RenderSystem* render = systems_.render;
        RegisterInputCommands(runner, *systems_.input,
                              [render](const std::string& path) { return render->SaveScreenshot(path); });
    }

    bool BeginFrame() override {
        ApplyScreenSleep();
        InputSystem* input = systems_.input;
        const bool open = window_->PumpEvents([this, input](const void* event) {
            input->HandleSdlEvent(event);
            WatchBackground(*static_cast<const SDL_Event*>(event));
        });
        if (Screen* screen = engine_.GetServices().Get<Screen>()) web_page::ReadScreen(*screen);
        // A phone turned upright: the page's card covers the game, which pauses.
        if (const bool covered = web_page::PageCovered(); covered != covered_) {
            covered_ = covered;
            NotifyPause(covered);
        }
        return open;
    }

    double FrameDelta() override {
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return seconds;
    }


private:
    using Clock = std::chrono::steady_clock;

    void ApplyScreenSleep() {
        const Screen* screen = engine_.GetServices().Get<Screen>();
        const bool neverSleep = screen != nullptr && screen->sleepTimeout == Screen::kNeverSleep;
        if (neverSleepApplied_ == neverSleep) return;
        neverSleepApplied_ = neverSleep;
        if (neverSleep) {
            Sdl().DisableScreenSaver();
        } else {
            Sdl().EnableScreenSaver();
        }
    }

    void WatchBackground(const SDL_Event& event) {
        if (event.type == SDL_APP_WILLENTERBACKGROUND) NotifyPause(true);
        if (event.type == SDL_APP_DIDENTERFOREGROUND) NotifyPause(false);
        if (event.type != SDL_WINDOWEVENT) return;
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) NotifyPause(true);
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) NotifyPause(false);
#ifdef __EMSCRIPTEN__
        // A browser tab that is hidden (another tab, the phone's home screen).
        if (event.window.event == SDL_WINDOWEVENT_HIDDEN) NotifyPause(true);
        if (event.window.event == SDL_WINDOWEVENT_SHOWN) NotifyPause(false);
#endif
    }

    Engine& engine_;
    std::unique_ptr<Window> window_;
    FrameSystems systems_;
    std::optional<bool> neverSleepApplied_;
    bool covered_ = false;
    Clock::time_point last_;
};

}  // namespace

#ifdef __EMSCRIPTEN__

namespace {

struct BrowserFrames {
    std::function<bool()> frame;
    std::function<void()> done;
    bool paced = true;
};

/// The browser's frame callback: one frame per display refresh in a window; as
/// many headless frames as fit in about 12 ms, so the page stays responsive.
void BrowserFrame(void* arg) {
    auto* frames = static_cast<BrowserFrames*>(arg);
    const auto start = std::chrono::steady_clock::now();
    bool more = true;
    do {
        more = frames->frame();
    } while (more && !frames->paced &&
             std::chrono::steady_clock::now() - start < std::chrono::milliseconds(12));
    if (more) return;
    emscripten_cancel_main_loop();
    frames->done();
    delete frames;
}

}  // namespace

void AppPlatform::RunFrames(std::function<bool()> frame, std::function<void()> done) {
    auto* frames = new BrowserFrames{std::move(frame), std::move(done), PacedByDisplay()};
    // Never returns: the browser calls BrowserFrame from its frame callback.
    emscripten_set_main_loop_arg(&BrowserFrame, frames, 0, 1);
}

#else

void AppPlatform::RunFrames(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    done();
}

#endif

std::unique_ptr<AppPlatform> AppPlatform::Create(Engine& engine, const CommandLine& options, const std::string& title,
                                                 std::string& error) {
    if (options.headless) return std::make_unique<HeadlessPlatform>(engine);
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.title = title;
    windowOptions.depthBuffer = web_page::InBrowser();
    windowOptions.alphaBuffer = web_page::InBrowser();
    std::unique_ptr<Window> window = Window::Create(windowOptions, &error);
    if (!window) {
        error = "cannot open a window (" + error + "); run with --headless, or under xvfb-run";
        return nullptr;
    }
    return std::make_unique<WindowedPlatform>(engine, std::move(window));
}

std::string AssetsFolder() {
    if (const char* env = std::getenv("TRAINSIM_ASSETS"); env != nullptr && env[0] != '\0') return env;
    return TRAINSIM_ASSETS_DIR;
}

}  // namespace engine
