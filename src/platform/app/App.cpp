#include "platform/app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/ads/AdsBackends.h"
#include "platform/analytics/FileAnalytics.h"
#include "platform/app/AppPlatform.h"
#include "platform/app/FrameTimeHistogram.h"
#include "platform/app/QualityChooser.h"
#include "platform/app/SettingsFile.h"
#include "platform/app/WebPage.h"
#include "platform/browser/SdlBrowser.h"
#include "platform/net/NetworkHttpClient.h"
#include "platform/clock/DeviceClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/PositionHash.h"
#include "platform/core/QuitRequest.h"
#include "platform/core/RunReport.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneryHash.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/StoreCommands.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ProfileLock.h"
#ifndef __EMSCRIPTEN__
#include "platform/store/SqliteStore.h"
#endif
#include "platform/systems/EngineSystems.h"
#include "platform/ui/PictureDecoder.h"

namespace engine {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct FrameSamples {
    FrameTimeHistogram updateMs;
    FrameTimeHistogram renderMs;
    double sceneLoadMs = 0.0;   ///< building the first scene
    double firstFrameMs = 0.0;  ///< from the run's start to the end of its first frame (shown, when windowed)
};

std::string FormatFigure(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

void PrintStats(const Engine& engine, const FrameSamples& samples, double wallSeconds) {
    std::cout << "frames=" << engine.Clock().FrameCount() << " game_seconds=" << FormatFigure(engine.Clock().Time())
              << " wall_seconds=" << FormatFigure(wallSeconds)
              << " update_ms_p50=" << FormatFigure(samples.updateMs.Percentile(50))
              << " update_ms_p99=" << FormatFigure(samples.updateMs.Percentile(99))
              << " render_ms_p50=" << FormatFigure(samples.renderMs.Percentile(50))
              << " render_ms_p99=" << FormatFigure(samples.renderMs.Percentile(99))
              << " update_ms_max=" << FormatFigure(samples.updateMs.Percentile(100))
              << " render_ms_max=" << FormatFigure(samples.renderMs.Percentile(100));
    const double gamePerWall = wallSeconds > 0.0 ? engine.Clock().Time() / wallSeconds : 0.0;
    std::cout << " game_seconds_per_wall_second=" << FormatFigure(gamePerWall)
              << " scene_load_ms=" << FormatFigure(samples.sceneLoadMs)
              << " first_frame_ms=" << FormatFigure(samples.firstFrameMs);
    const std::vector<Scene*> loaded = engine.Scenes().LoadedScenes();
    const std::vector<const Scene*> scenes(loaded.begin(), loaded.end());
    std::cout << " position_hash=" << HashText(PositionHash(scenes)) << " scenery_hash=" << HashText(SceneryHash(scenes))
              << "\n";
}

void PrintReport(const RunReport& report) {
    for (const auto& [name, value] : report.Entries()) std::cout << name << "=" << value << "\n";
}

void DumpStore(const KeyValueStore& store) {
    for (const auto& [key, value] : store.Entries()) std::cout << key << "=" << value << "\n";
}

}  // namespace

std::string DefaultProfileFolder() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return (fs::path(xdg) / "trainsim").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return (fs::path(home) / ".local" / "share" / "trainsim").string();
    }
    return (fs::temp_directory_path() / "trainsim").string();
}

namespace {

/// What a run needs before the engine exists; read and checked up front so that
/// every usage or start-up error is reported before anything starts.
struct RunInputs {
    CommandLine options;
    Settings settings;
    std::string profile;
    std::string scriptText;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();  ///< the run's start
};

/// Fills `in` from the command line; returns an exit status when the run must
/// end here (help printed, or a usage or start-up error reported).
std::optional<int> ReadRunInputs(const std::vector<std::string>& args, RunInputs& in) {
    std::string error;
    if (!ParseCommandLine(args, in.options, error)) {
        std::cerr << "trainsim: " << error << "\n" << UsageText();
        return kExitUsage;
    }
    if (in.options.help) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (!in.options.settings.empty()) {
        std::vector<std::string> warnings;
        if (!LoadSettingsFile(in.options.settings, in.settings, error, warnings)) {
            std::cerr << "trainsim: " << error << "\n";
            return kExitUsage;
        }
        for (const std::string& w : warnings) LogWarning(in.options.settings + ": " + w);
    }
    namespace fs = std::filesystem;
    in.profile = in.options.profile.empty() ? DefaultProfileFolder() : in.options.profile;
    std::error_code ec;
    fs::create_directories(in.profile, ec);
    if (!fs::is_directory(in.profile, ec)) {
        std::cerr << "trainsim: cannot use the profile folder '" << in.profile << "'\n";
        return kExitUsage;
    }
    if (!in.options.script.empty() && !ReadFileCapped(in.options.script, FileCaps::kScript, in.scriptText, &error)) {
        std::cerr << "trainsim: cannot read the script: " << error << "\n";
        return kExitUsage;
    }
    return std::nullopt;
}

/// The profile folder's persistent store (in a browser, the page's). It opens
/// whatever state its file is in: what it could not read or write, it says in
/// the log and on screen.
std::shared_ptr<KeyValueStore> OpenProfileStore(const std::string& profileFolder) {
#ifdef __EMSCRIPTEN__
    (void)profileFolder;
    return web_page::OpenSaveStore();
#else
    return SqliteStore::Open((std::filesystem::path(profileFolder) / "store.db").string());
#endif
}

/// Registers the services every run has; returns the save store.
std::shared_ptr<KeyValueStore> InstallServices(Engine& engine, const RunInputs& in) {
    RunServices services;
    services.screenWidth = in.options.width;
    services.screenHeight = in.options.height;
    services.settings = in.settings;
    if (web_page::InBrowser()) services.settings.counter_scheme = web_page::PageScheme();
    services.store = OpenProfileStore(in.profile);
    // Headless runs never start a browser: they record the links in the log.
    if (!in.options.headless) services.browser = std::make_shared<SdlBrowser>();
    services.clock = std::make_shared<DeviceClock>();
    if (in.options.clock) services.clock->Set(*in.options.clock);
    // Downloads go to the network in every run; with no hosts set nothing is sent.
    services.http = MakeNetworkHttpClient(in.settings.tls_ca_file);
    // Downloaded pictures are decoded in the background, so none holds up a frame.
    services.pictures = MakeBackgroundPictureDecoder();
    // Custom events go to the profile's analytics log, stamped with the device clock.
    services.analytics = std::make_shared<FileAnalytics>(
        (std::filesystem::path(in.profile) / "analytics.jsonl").string(),
        [clock = services.clock] { return clock->Now().ToIsoText(); });
    services.assetsFolder = AssetsFolder();
    std::shared_ptr<KeyValueStore> store = services.store;
    AddRunServices(engine, std::move(services));
    return store;
}

/// Exit status of a scripted run, with the reason on standard error when it failed.
int ScriptStatus(const ScriptRunner& runner, const std::string& scriptName) {
    if (runner.FailedRun()) {
        std::cerr << runner.FailureMessage() << "\n";
        return kExitFailed;
    }
    if (!runner.Finished()) {
        std::cerr << scriptName << ": the run ended before the script did\n";
        return kExitFailed;
    }
    return kExitOk;
}

/// One run of the game, from its engine's creation to its end. Start sets it up;
/// Frame is one frame of work, called by the platform (the desktop in a loop, a
/// browser from its frame callback) until it returns false; Finish reports and
/// tears down.
class GameRun {
public:
    GameRun(RunInputs in, AppHooks hooks) : in_(std::move(in)), hooks_(std::move(hooks)) {}

    /// Everything before the first frame; an exit status when the run cannot start.
    std::optional<int> Start() {
        const CommandLine& options = in_.options;
        store_ = InstallServices(engine_, in_);
        std::string error;
        platform_ = AppPlatform::Create(engine_, options, hooks_.windowTitle, error);
        if (!platform_) {
            std::cerr << "trainsim: " << error << "\n";
            return kExitUsage;
        }
        platform_->SetPauseHandler([this](bool paused) {
            web_page::SetAudioPaused(paused);
            if (hooks_.applicationPaused) hooks_.applicationPaused(engine_, paused);
        });
        InstallAdsBackend(engine_, options.noAds, in_.settings, hooks_.windowTitle);
        if (hooks_.registerScenes) hooks_.registerScenes(engine_);
        const std::string firstScene = options.scene.empty() ? hooks_.firstScene : options.scene;
        if (!engine_.Scenes().Has(firstScene)) {
            std::cerr << "trainsim: no scene named '" << firstScene << "'\n";
            return kExitUsage;
        }

        RegisterStoreCommands(runner_, *store_);
        platform_->RegisterCommands(runner_);
        if (hooks_.registerCommands) hooks_.registerCommands(runner_);
        scripted_ = !options.script.empty();
        if (scripted_ && !runner_.Load(in_.scriptText, options.script)) {
            std::cerr << runner_.FailureMessage() << "\n";
            return kExitFailed;
        }

        if (RenderSystem* renderer = platform_->Renderer()) {
            renderer_ = renderer;
            QualityChooser::Knobs knobs;
            knobs.setQuality = [renderer](GraphicsQuality q) { renderer->SetQuality(q); };
            // In a browser, frames that come slow count whatever the GL's timer
            // says: a page's frame also pays for the browser's compositing of the
            // canvas, which no timer query sees, and a software GPU's timer sees
            // little of its drawing (SwiftShader's: under 1 ms of a 100 ms frame).
            knobs.overrunByInterval = web_page::InBrowser();
            if (const float pinned = web_page::PinnedRenderScale(); pinned > 0.0f) {
                renderer->SetRenderScale(pinned);  // held there: the chooser leaves the scale alone
            } else if (web_page::InBrowser()) {
                // The phone's canvas has device pixels: the 3D view's scale keeps frames at 60 Hz.
                knobs.setRenderScale = [renderer](float scale) { renderer->SetRenderScale(scale); };
                knobs.minRenderScale = RenderSystem::kMinRenderScale;
            }
            quality_ = std::make_unique<QualityChooser>(*store_, std::move(knobs));
        }
        if (hooks_.configure) hooks_.configure(engine_, LaunchOptions{firstScene, options.train, options.autopilot});
        const auto loadStart = std::chrono::steady_clock::now();
        engine_.Scenes().LoadScene(firstScene);
        wallStart_ = std::chrono::steady_clock::now();
        samples_.sceneLoadMs = std::chrono::duration<double, std::milli>(wallStart_ - loadStart).count();
        return std::nullopt;
    }

    /// One frame: the script (if any) runs before it. False once the run is over:
    /// the script ended, the window closed, --seconds of unscaled time have
    /// passed or the game asked to quit.
    bool Frame() {
        RunClockOn();
        if (scripted_) {
            runner_.RunFrame(engine_, lastDelta_);
            if (runner_.Finished()) return false;
        }
        if (!platform_->BeginFrame()) return false;  // window closed
        const double delta = platform_->FrameDelta();
        engine_.Frame(delta);
        RepeatPauseInNewScene();
        platform_->EndFrame();
        web_page::EndOfFrame();
        if (!firstFrameShown_) {
            firstFrameShown_ = true;
            web_page::FirstFrameShown();
            samples_.firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - in_.started).count();
        }
        lastDelta_ = delta;
        const double renderMs = engine_.LastFrameCost().renderSeconds * 1000.0;
        samples_.updateMs.Add(engine_.LastFrameCost().updateSeconds * 1000.0);
        samples_.renderMs.Add(renderMs);
        if (quality_) ChooseQuality(delta);
        const std::optional<double>& seconds = in_.options.seconds;
        if (seconds && engine_.Clock().UnscaledTime() + 1e-9 >= *seconds) return false;
        if (const QuitRequest* quit = engine_.GetServices().Get<QuitRequest>(); quit && quit->Requested()) return false;
        return true;
    }

    /// After the last frame: the figures and the store's dump when asked for,
    /// the scenes unloaded; returns the exit status.
    int Finish() {
        const CommandLine& options = in_.options;
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        const int status = scripted_ ? ScriptStatus(runner_, options.script) : kExitOk;
        if (options.stats) {
            if (RenderSystem* renderer = platform_->Renderer(); renderer != nullptr && web_page::InBrowser()) {
                RunReport* report = engine_.GetServices().Get<RunReport>();
                report->Set("render_scale", FormatFigure(renderer->RenderScale()));
                report->Set("graphics_quality", GraphicsQualityName(renderer->Quality()));
                report->Set("screen_pixels", std::to_string(renderer->SceneWidth()) + "x" +
                                                 std::to_string(renderer->SceneHeight()) + " of " +
                                                 std::to_string(engine_.GetServices().Get<Screen>()->width) + "x" +
                                                 std::to_string(engine_.GetServices().Get<Screen>()->height));
            }
            PrintStats(engine_, samples_, wallSeconds);
            PrintReport(*engine_.GetServices().Get<RunReport>());
        }
        engine_.Scenes().UnloadAll();
        if (options.dumpStore) DumpStore(*store_);
        return status;
    }

    AppPlatform& Platform() { return *platform_; }

private:
    /// Hands the quality chooser the frame just drawn, and tells it when a new scene has come in.
    void ChooseQuality(double delta) {
        if (const std::uint64_t arrivals = engine_.Scenes().Arrivals(); arrivals != sceneArrivals_) {
            sceneArrivals_ = arrivals;
            quality_->OnSceneLoaded();
        }
        const RenderFrameStats& drawn = renderer_->LastFrameStats();
        quality_->OnFrame(QualityChooser::Frame{drawn.drawMs, drawn.gpuMs, delta * 1000.0, delta});
    }

    /// A clock set by --clock runs on from there with the unscaled game time, in
    /// whole seconds (a headless run's frames make it repeatable).
    void RunClockOn() {
        if (!in_.options.clock) return;
        DeviceClock* clock = engine_.GetServices().Get<DeviceClock>();
        if (clock == nullptr) return;
        const auto elapsed = static_cast<int64_t>(std::floor(engine_.Clock().UnscaledTime() + 1e-9));
        clock->Set(in_.options.clock->Plus(elapsed));
    }

    /// A scene that comes up while the app is away (a level started with the
    /// phone upright, behind the turn card) is told so after its first frame,
    /// once its components have started.
    void RepeatPauseInNewScene() {
        Scene* active = engine_.Scenes().ActiveScene();
        if (active == pausedScene_) return;
        pausedScene_ = active;
        if (platform_->Paused()) platform_->RepeatPause();
    }

    // Copies: in a browser the run outlives the call that started it.
    const RunInputs in_;
    const AppHooks hooks_;
    // The platform (window, GL context) outlives the engine, whose renderer uses it.
    std::unique_ptr<AppPlatform> platform_;
    Engine engine_;
    std::shared_ptr<KeyValueStore> store_;
    ScriptRunner runner_;
    std::unique_ptr<QualityChooser> quality_;  ///< windowed runs only
    RenderSystem* renderer_ = nullptr;         ///< windowed runs only
    std::uint64_t sceneArrivals_ = 0;
    bool scripted_ = false;
    FrameSamples samples_;
    double lastDelta_ = 0.0;
    bool firstFrameShown_ = false;
    Scene* pausedScene_ = nullptr;  ///< the active scene when the pause was last told
    std::chrono::steady_clock::time_point wallStart_;
};

/// Everything from the engine's creation to its end.
int RunGame(const RunInputs& in, const AppHooks& hooks) {
    // In a browser the frames come from the page's frame callback after this
    // call has returned, so the run lives on the heap for as long as the page.
    auto run = std::make_shared<GameRun>(in, hooks);
    if (const std::optional<int> early = run->Start()) return *early;
    auto status = std::make_shared<int>(kExitOk);
    run->Platform().RunFrames([run] { return run->Frame(); },
                              [run, status] {
                                  *status = run->Finish();
                                  web_page::RunEnded(*status);
                              });
    return *status;
}

}  // namespace

int RunApp(const std::vector<std::string>& args, const AppHooks& hooks) {
    RunInputs inputs;
    if (const std::optional<int> early = ReadRunInputs(args, inputs)) return *early;
    // In a browser the page lets one tab at a time start the game (its own tab
    // lock), and the profile folder lives in the page's memory.
    ProfileLock::Result locked = ProfileLock::Result::Taken;
    std::string why;
    const std::unique_ptr<ProfileLock> lock =
        web_page::InBrowser() ? nullptr : ProfileLock::Acquire(inputs.profile, locked, &why);
    if (locked == ProfileLock::Result::HeldByAnother) {
        std::cerr << "trainsim: another trainsim is running on the profile '" << inputs.profile
                  << "'; close it first\n";
        return kExitUsage;
    }
    if (locked == ProfileLock::Result::Unavailable) {
        std::cerr << "trainsim: " << why << "; not starting, so that no second game can write over this save\n";
        return kExitUsage;
    }
    // A browser's console keeps the log; a file in the page's memory would only
    // grow until the tab closes.
    if (!web_page::InBrowser()) GetLogger().OpenFile((std::filesystem::path(inputs.profile) / "game.log").string());
    const int status = RunGame(inputs, hooks);
    std::cout.flush();
    GetLogger().CloseFile();
    return status;
}

}  // namespace engine
