// The garage's load time: building "TrainSelection" and running its first frame,
// headless (the scene's own work) and with an offscreen GL window (adding the
// first draw, which uploads the meshes and compiles what is not cached), and
// the cost of a drawn garage frame once it is up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/garage/GarageScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Prepare(engine::Engine& engine) {
    engine.Scenes().PersistentScene().CreateObject("GameManager")->AddComponent<game::GameManager>();
    game::RegisterGarageScene(engine);
    engine.Scenes().Register("Empty", [](engine::Scene&) {});
}

/// Build and first frame of the garage, headless.
void BM_GarageLoadHeadless(benchmark::State& state) {
    engine::ResetProcessState();
    engine::Engine engine;
    engine::AddHeadlessSystems(engine);
    Prepare(engine);
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.Scenes().LoadScene("TrainSelection");
        engine.Frame(1.0 / 60.0);
        state.SetIterationTime(Since(start));
        state.PauseTiming();
        engine.Scenes().LoadScene("Empty");
        engine.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
    engine.Scenes().UnloadAll();
    engine::ResetProcessState();
}
BENCHMARK(BM_GarageLoadHeadless)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Build, first frame and first draw of the garage in an offscreen window; then
/// the median and 99th percentile of 120 drawn frames.
void BM_GarageLoadDrawn(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = engine::Window::Create(1280, 720, "bench", &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    std::vector<double> frameMs;
    engine::ResetProcessState();
    {
        engine::Engine engine;
        engine::AddRunServices(engine);
        engine::FrameSystemsOptions options;
        options.addRenderer = [&window](engine::Engine& e) -> engine::RenderSystem& {
            engine::RenderOptions render;
            render.finishEachFrame = true;
            return e.AddSystem(std::make_unique<engine::RenderSystem>(*window, render));
        };
        engine::RenderSystem* renderer = engine::AddFrameSystems(engine, std::move(options)).render;
        Prepare(engine);
        for (auto _ : state) {
            const auto start = Clock::now();
            engine.Scenes().LoadScene("TrainSelection");
            engine.Frame(1.0 / 60.0);
            renderer->Render(engine);
            state.SetIterationTime(Since(start));
            state.PauseTiming();
            for (int i = 0; i < 120; ++i) {
                engine.Frame(1.0 / 60.0);
                renderer->Render(engine);
                frameMs.push_back(renderer->LastFrameMs());
            }
            engine.Scenes().LoadScene("Empty");
            engine.Frame(1.0 / 60.0);
            state.ResumeTiming();
        }
        engine.Scenes().UnloadAll();
    }
    engine::ResetProcessState();
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["frame_median_ms"] = frameMs[frameMs.size() / 2];
        state.counters["frame_p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    }
}
BENCHMARK(BM_GarageLoadDrawn)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
