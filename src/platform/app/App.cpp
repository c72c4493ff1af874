#include "platform/app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/ads/AdsBackends.h"
#include "platform/app/AppPlatform.h"
#include "platform/app/SettingsFile.h"
#include "platform/analytics/FileAnalytics.h"
#include "platform/browser/SdlBrowser.h"
#include "platform/clock/DeviceClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/QuitRequest.h"
#include "platform/core/RunReport.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/StoreCommands.h"
#include "platform/store/KeyValueStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace engine {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct FrameSamples {
    std::vector<double> updateMs;
    std::vector<double> renderMs;
};

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string FormatFigure(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

void PrintStats(const Engine& engine, const FrameSamples& samples, double wallSeconds) {
    std::cout << "frames=" << engine.Clock().FrameCount() << " game_seconds=" << FormatFigure(engine.Clock().Time())
              << " wall_seconds=" << FormatFigure(wallSeconds)
              << " update_ms_p50=" << FormatFigure(Percentile(samples.updateMs, 50))
              << " update_ms_p99=" << FormatFigure(Percentile(samples.updateMs, 99))
              << " render_ms_p50=" << FormatFigure(Percentile(samples.renderMs, 50))
              << " render_ms_p99=" << FormatFigure(Percentile(samples.renderMs, 99));
    const double gamePerWall = wallSeconds > 0.0 ? engine.Clock().Time() / wallSeconds : 0.0;
    std::cout << " game_seconds_per_wall_second=" << FormatFigure(gamePerWall) << "\n";
}

void PrintReport(const RunReport& report) {
    for (const auto& [name, value] : report.Entries()) std::cout << name << "=" << value << "\n";
}

void DumpStore(const KeyValueStore& store) {
    for (const auto& [key, value] : store.Entries()) std::cout << key << "=" << value << "\n";
}

}  // namespace

double Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(values.size()));
    const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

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
    if (!in.options.script.empty() && !ReadFile(in.options.script, in.scriptText)) {
        std::cerr << "trainsim: cannot read the script '" << in.options.script << "'\n";
        return kExitUsage;
    }
    return std::nullopt;
}

/// The profile folder's persistent store; falls back to a memory store (logged)
/// when no file store can be had.
std::shared_ptr<KeyValueStore> OpenProfileStore(const std::string& profileFolder) {
    const std::string path = (std::filesystem::path(profileFolder) / "store.db").string();
    std::string error;
    if (auto store = SqliteStore::Open(path, &error)) return store;
    LogError("save store unavailable (" + error + "); this run's progress will not be kept");
    return std::make_shared<MemoryStore>();
}

/// Registers the services every run has; returns the save store.
std::shared_ptr<KeyValueStore> InstallServices(Engine& engine, const RunInputs& in) {
    RunServices services;
    services.screenWidth = in.options.width;
    services.screenHeight = in.options.height;
    services.settings = in.settings;
    services.store = OpenProfileStore(in.profile);
    // Headless runs never start a browser: they record the links in the log.
    if (!in.options.headless) services.browser = std::make_shared<SdlBrowser>();
    services.clock = std::make_shared<DeviceClock>();
    // Custom events go to the profile's analytics log, stamped with the device clock.
    services.analytics = std::make_shared<FileAnalytics>(
        (std::filesystem::path(in.profile) / "analytics.jsonl").string(),
        [clock = services.clock] { return clock->Now().ToIsoText(); });
    services.assetsFolder = AssetsFolder();
    std::shared_ptr<KeyValueStore> store = services.store;
    AddRunServices(engine, std::move(services));
    return store;
}

/// The main loop: the script (if any) runs before each frame; the loop ends when
/// the script ends, the window closes or --seconds of unscaled time have passed.
FrameSamples RunFrames(Engine& engine, AppPlatform& platform, ScriptRunner* runner, const CommandLine& options) {
    FrameSamples samples;
    double lastDelta = 0.0;
    while (true) {
        if (runner != nullptr) {
            runner->RunFrame(engine, lastDelta);
            if (runner->Finished()) break;
        }
        if (!platform.BeginFrame()) break;  // window closed
        const double delta = platform.FrameDelta();
        engine.Frame(delta);
        platform.EndFrame();
        lastDelta = delta;
        samples.updateMs.push_back(engine.LastFrameCost().updateSeconds * 1000.0);
        samples.renderMs.push_back(engine.LastFrameCost().renderSeconds * 1000.0);
        if (options.seconds && engine.Clock().UnscaledTime() + 1e-9 >= *options.seconds) break;
        if (const QuitRequest* quit = engine.GetServices().Get<QuitRequest>(); quit && quit->Requested()) break;
    }
    return samples;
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

/// Everything from the engine's creation to its end.
int RunGame(const RunInputs& in, const AppHooks& hooks) {
    const CommandLine& options = in.options;
    // The platform (window, GL context) outlives the engine, whose renderer uses it.
    std::unique_ptr<AppPlatform> platform;
    Engine engine;
    std::shared_ptr<KeyValueStore> store = InstallServices(engine, in);

    std::string error;
    platform = AppPlatform::Create(engine, options, error);
    if (!platform) {
        std::cerr << "trainsim: " << error << "\n";
        return kExitUsage;
    }
    if (hooks.applicationPaused) {
        platform->SetPauseHandler([&engine, &hooks](bool paused) { hooks.applicationPaused(engine, paused); });
    }
    InstallAdsBackend(engine, options.noAds, in.settings);
    if (hooks.registerScenes) hooks.registerScenes(engine);
    const std::string firstScene = options.scene.empty() ? hooks.firstScene : options.scene;
    if (!engine.Scenes().Has(firstScene)) {
        std::cerr << "trainsim: no scene named '" << firstScene << "'\n";
        return kExitUsage;
    }

    ScriptRunner runner;
    RegisterStoreCommands(runner, *store);
    platform->RegisterCommands(runner);
    if (hooks.registerCommands) hooks.registerCommands(runner);
    const bool scripted = !options.script.empty();
    if (scripted && !runner.Load(in.scriptText, options.script)) {
        std::cerr << runner.FailureMessage() << "\n";
        return kExitFailed;
    }

    if (hooks.configure) hooks.configure(engine, LaunchOptions{firstScene, options.train, options.autopilot});
    engine.Scenes().LoadScene(firstScene);

    const auto wallStart = std::chrono::steady_clock::now();
    const FrameSamples samples = RunFrames(engine, *platform, scripted ? &runner : nullptr, options);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const int status = scripted ? ScriptStatus(runner, options.script) : kExitOk;
    if (options.stats) {
        PrintStats(engine, samples, wallSeconds);
        PrintReport(*engine.GetServices().Get<RunReport>());
    }
    engine.Scenes().UnloadAll();
    if (options.dumpStore) DumpStore(*store);
    return status;
}

}  // namespace

int RunApp(const std::vector<std::string>& args, const AppHooks& hooks) {
    RunInputs inputs;
    if (const std::optional<int> early = ReadRunInputs(args, inputs)) return *early;
    GetLogger().OpenFile((std::filesystem::path(inputs.profile) / "game.log").string());
    const int status = RunGame(inputs, hooks);
    std::cout.flush();
    GetLogger().CloseFile();
    return status;
}

}  // namespace engine
