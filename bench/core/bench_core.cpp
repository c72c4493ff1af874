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

}  // namespace
