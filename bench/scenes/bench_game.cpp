// The whole game, headless: a driving level driven by the autopilot, measured as
// game seconds simulated per wall second and the frame cost it reports.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/app/App.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr double kGameSeconds = 60.0;

int RunLevel(const std::string& profile, int train) {
    engine::AppHooks hooks;
    hooks.registerScenes = &game::RegisterAllScenes;
    hooks.configure = &game::ConfigureGame;
    hooks.registerCommands = &game::RegisterGameCommands;
    const std::vector<std::string> args = {"--headless", "--scene",   "Level1",  "--autopilot",
                                           "--no-ads",   "--train",   std::to_string(train),
                                           "--seconds",  std::to_string(kGameSeconds), "--profile", profile};
    return engine::RunApp(args, hooks);
}

/// One minute of Level1 with the autopilot driving locomotive `range(0)`.
void BM_Level1Autopilot(benchmark::State& state) {
    const auto profile =
        std::filesystem::temp_directory_path() / ("trainsim-bench-game-" + std::to_string(getpid()));
    double wall = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(profile);
        const auto start = std::chrono::steady_clock::now();
        if (RunLevel(profile.string(), static_cast<int>(state.range(0))) != 0) {
            state.SkipWithError("the level run failed");
            break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::filesystem::remove_all(profile);
    if (wall > 0.0) {
        state.counters["game_seconds_per_wall_second"] =
            kGameSeconds * static_cast<double>(state.iterations()) / wall;
    }
}
BENCHMARK(BM_Level1Autopilot)->Arg(0)->Arg(4)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
