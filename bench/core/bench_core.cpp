// Cost of the engine's frame with many components.

#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

class Empty : public engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

/// One frame (no fixed step) of a scene with N objects that each have one component
/// with an empty update. Reported per component.
void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine.Scenes().Register("Bench", [count](engine::Scene& scene) {
        for (int i = 0; i < count; ++i) scene.CreateObject("o")->AddComponent<Empty>();
    });
    engine.Scenes().LoadScene("Bench");
    engine.Frame(0.0);  // their Start
    for (auto _ : state) engine.Frame(0.001);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// Building a scene of N objects (each with one component) and leaving it for an
/// empty one, every object's OnDisable/OnDestroy included. Argument 1: 0 = all
/// objects are roots, 1 = all are children of one parent, 2 = groups of 100
/// children. Reported per object; should stay flat as N grows.
void BM_BuildAndLeaveScene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int shape = static_cast<int>(state.range(1));
    engine::Engine engine;
    engine.Scenes().Register("Bench", [count, shape](engine::Scene& scene) {
        engine::GameObject* parent = nullptr;
        for (int i = 0; i < count; ++i) {
            if (shape == 1 && parent == nullptr) parent = scene.CreateObject("parent");
            if (shape == 2 && i % 100 == 0) parent = scene.CreateObject("group");
            scene.CreateObject("o", parent)->AddComponent<Empty>();
        }
    });
    engine.Scenes().Register("Empty", [](engine::Scene&) {});
    for (auto _ : state) {
        engine.Scenes().LoadScene("Bench");
        engine.Scenes().LoadScene("Empty");
        benchmark::DoNotOptimize(engine.ComponentCount());
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildAndLeaveScene)
    ->ArgsProduct({{1000, 30000}, {0, 1, 2}})
    ->ArgNames({"objects", "shape"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
