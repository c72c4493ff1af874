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
#include <sstream>

#include "platform/app/AppPlatform.h"
#include "platform/app/ScriptRunner.h"
#include "platform/app/Settings.h"
#include "platform/app/StoreCommands.h"
#include "platform/ads/AdsBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Screen.h"
#include "platform/store/KeyValueStore.h"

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

int RunApp(const std::vector<std::string>& args, const AppHooks& hooks) {
    CommandLine options;
    std::string error;
    if (!ParseCommandLine(args, options, error)) {
        std::cerr << "trainsim: " << error << "\n" << UsageText();
        return kExitUsage;
    }
    if (options.help) {
        std::cout << UsageText();
        return kExitOk;
    }

    Settings settings;
    if (!options.settings.empty()) {
        std::vector<std::string> warnings;
        if (!LoadSettingsFile(options.settings, settings, error, warnings)) {
            std::cerr << "trainsim: " << error << "\n";
            return kExitUsage;
        }
        for (const std::string& w : warnings) LogWarning(options.settings + ": " + w);
    }

    namespace fs = std::filesystem;
    const std::string profile = options.profile.empty() ? DefaultProfileFolder() : options.profile;
    std::error_code ec;
    fs::create_directories(profile, ec);
    if (!fs::is_directory(profile, ec)) {
        std::cerr << "trainsim: cannot use the profile folder '" << profile << "'\n";
        return kExitUsage;
    }
    GetLogger().OpenFile((fs::path(profile) / "game.log").string());

    std::string scriptText;
    if (!options.script.empty() && !ReadFile(options.script, scriptText)) {
        std::cerr << "trainsim: cannot read the script '" << options.script << "'\n";
        return kExitUsage;
    }

    int status = kExitOk;
    {
        // The platform (window, GL context) outlives the engine, whose renderer uses it.
        std::unique_ptr<AppPlatform> platform;
        Engine engine;
        Services& services = engine.GetServices();
        auto screen = std::make_shared<Screen>();
        screen->width = options.width;
        screen->height = options.height;
        services.Set<Screen>(screen);
        auto report = std::make_shared<RunReport>();
        services.Set<RunReport>(report);
        services.Set<Settings>(std::make_shared<Settings>(settings));
        services.Set<CommandLine>(std::make_shared<CommandLine>(options));
        std::shared_ptr<KeyValueStore> store = OpenProfileStore(profile);
        services.Set<KeyValueStore>(store);
        engine.GetResources().SetAssetsFolder(AssetsFolder());

        platform = AppPlatform::Create(engine, options, error);
        if (!platform) {
            std::cerr << "trainsim: " << error << "\n";
            return kExitUsage;
        }

        if (hooks.applicationPaused) {
            platform->SetPauseHandler([&engine, &hooks](bool paused) { hooks.applicationPaused(engine, paused); });
        }
        InstallAdsBackend(engine, options.noAds, settings);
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
        if (scripted && !runner.Load(scriptText, options.script)) {
            std::cerr << runner.FailureMessage() << "\n";
            return kExitFailed;
        }

        if (hooks.configure) hooks.configure(engine, options);
        engine.Scenes().LoadScene(firstScene);

        FrameSamples samples;
        const auto wallStart = std::chrono::steady_clock::now();
        double lastDelta = 0.0;
        while (true) {
            if (scripted) {
                runner.RunFrame(engine, lastDelta);
                if (runner.Finished()) break;
            }
            if (!platform->BeginFrame()) break;  // window closed
            const double delta = platform->FrameDelta();
            engine.Frame(delta);
            platform->EndFrame();
            lastDelta = delta;
            samples.updateMs.push_back(engine.LastFrameCost().updateSeconds * 1000.0);
            samples.renderMs.push_back(engine.LastFrameCost().renderSeconds * 1000.0);
            if (options.seconds && engine.Clock().UnscaledTime() + 1e-9 >= *options.seconds) break;
        }
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        if (scripted) {
            if (runner.FailedRun()) {
                std::cerr << runner.FailureMessage() << "\n";
                status = kExitFailed;
            } else if (!runner.Finished()) {
                std::cerr << options.script << ": the run ended before the script did\n";
                status = kExitFailed;
            }
        }
        if (options.stats) {
            PrintStats(engine, samples, wallSeconds);
            PrintReport(*report);
        }
        engine.Scenes().UnloadAll();
        if (options.dumpStore) DumpStore(*store);
    }
    std::cout.flush();
    GetLogger().CloseFile();
    return status;
}

}  // namespace engine
