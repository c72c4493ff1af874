// Loading a driving level: reading its file, building its scene and its first
// frame with the first physics step, for each shipped level (Level1 … Level11,
// the median of five loads each) and for the largest level the reader takes
// (every list full, the longest lines). The reader's limits are meant to keep the
// second under 0.2 s. The first physics step after the load, on lines of 2 to
// 30 km: it should not grow with the line's length. Also leaving the largest level for an empty scene: tearing
// the level down should cost about what building it did, not grow with the
// square of its objects. And the derailment watch's look at the player's train
// in one physics step, which runs fifty times a game second and should cost a
// few microseconds at most. And a game second of driving: a shipped level's
// cost against the largest level's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/RunLongObjects.h"
#include "level/Autopilot.h"
#include "level/DerailWatch.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/kit/LevelFile.h"
#include "scenes/level/LevelBudget.h"
#include "scenes/level/LevelScene.h"
#include "support/LargestLevel.h"

namespace {

std::string LevelJson(int level) {
    std::ifstream in(std::string(TRAINSIM_SOURCE_DIR) + "/assets/levels/Level" + std::to_string(level) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The level `json` holds, read within the level budget; none, with the benchmark
/// skipped and the reader's error given, when it is refused.
std::optional<game::LevelData> ReadOrSkip(benchmark::State& state, const std::string& json) {
    game::LevelParseResult parsed = game::ReadLevelWithinBudget(json, "bench.json");
    if (!parsed.level) state.SkipWithError(parsed.error.c_str());
    return std::move(parsed.level);
}

/// Shipped level `number`, or for 0 the largest level the reader takes.
std::string LevelOrLargestJson(int number) { return number == 0 ? test_support::LargestLevelJson() : LevelJson(number); }

/// A headless engine with `level` registered as the scene "Level1" (not loaded
/// yet); `level` must outlive the engine.
std::unique_ptr<engine::Engine> EngineFor(const game::LevelData& level) {
    auto engine = std::make_unique<engine::Engine>();
    engine::AddHeadlessSystems(*engine);
    engine->Scenes().Register("Level1", [&level](engine::Scene& scene) { game::BuildLevelScene(scene, level); });
    return engine;
}

/// Times reading `json`, building its scene and the scene's first frame, a frame
/// of one fixed step, so that the first physics step is counted (the engine's
/// creation and teardown are left out).
void LoadLevel(benchmark::State& state, const std::string& json) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        engine::AddHeadlessSystems(*engine);
        state.ResumeTiming();
        const std::optional<game::LevelData> level = ReadOrSkip(state, json);
        if (!level) break;
        engine->Scenes().Register("Level1", [&level](engine::Scene& scene) { game::BuildLevelScene(scene, *level); });
        engine->Scenes().LoadScene("Level1");
        engine->Frame(engine::FrameClock::kFixedDeltaTime);
        benchmark::DoNotOptimize(engine->ComponentCount());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

/// Argument: the level's number.
void BM_LoadLevel(benchmark::State& state) { LoadLevel(state, LevelJson(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadLevel)
    ->DenseRange(1, 11)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

void BM_LoadLargestAcceptedLevel(benchmark::State& state) { LoadLevel(state, test_support::LargestLevelJson()); }
BENCHMARK(BM_LoadLargestAcceptedLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Times switching from the largest level (built, one frame run) to an empty
/// scene: every object's OnDisable/OnDestroy and freeing them all.
void BM_UnloadLargestAcceptedLevel(benchmark::State& state) {
    const std::optional<game::LevelData> level = ReadOrSkip(state, test_support::LargestLevelJson());
    if (!level) return;
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = EngineFor(*level);
        engine->Scenes().Register("Empty", [](engine::Scene&) {});
        engine->Scenes().LoadScene("Level1");
        engine->Frame(1.0 / 60.0);
        objects = engine->Scenes().ActiveScene()->ObjectCount();
        state.ResumeTiming();
        engine->Scenes().LoadScene("Empty");
        benchmark::DoNotOptimize(engine->ComponentCount());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_UnloadLargestAcceptedLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A plain level of `pieces` lengths of 1995 m of main line (a straight and a
/// gentle curve each) with its end station near the far end.
std::string LineOfPieces(int pieces) {
    std::string j = R"({"name": "Line", "levelTime": 36000, "track": {"start": {"position": [0, 0, 0], "heading": 0},
      "segments": [)";
    for (int i = 0; i < pieces; ++i) {
        j += std::string(i ? "," : "") + R"({"straight": 1900}, {"curve": {"radius": 1000, "degrees": )" +
             (i % 2 ? std::string("-5.4") : std::string("5.4")) + "}}";
    }
    j += R"(]}, "train": {"front": 60}, "endStation": {"at": )" + std::to_string(pieces * 1995 - 300) +
         R"(, "length": 140, "name": "End"}})";
    return j;
}

/// The first physics step after a level of `pieces` × 2 km has been built
/// (argument: pieces, or 0 for the largest level the reader takes): the world
/// takes in the bodies and joints then (the static geometry went in with the
/// load). It should cost about what any step does, whatever the level's length.
void BM_FirstPhysicsStep(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    const std::optional<game::LevelData> level =
        ReadOrSkip(state, pieces == 0 ? test_support::LargestLevelJson() : LineOfPieces(pieces));
    if (!level) return;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = EngineFor(*level);
        engine->Scenes().LoadScene("Level1");
        engine->Frame(1.0 / 60.0);
        state.ResumeTiming();
        engine->Frame(1.0 / 60.0);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPhysicsStep)->Arg(0)->Arg(1)->Arg(3)->Arg(6)->Arg(11)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A game second (60 frames) of a level driven by the autopilot, after its first
/// second (argument: the level's number, or 0 for the largest level the reader
/// and the level budget take). The time per iteration is the level's cost per
/// game second; the largest level should cost at most three times Level11's.
void BM_GameSecond(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const std::optional<game::LevelData> level = ReadOrSkip(state, LevelOrLargestJson(number));
    if (!level) return;
    game::Autopilot::requested = true;
    auto engine = EngineFor(*level);
    game::AddRunLongObjects(engine->Scenes().PersistentScene());
    engine->Scenes().LoadScene("Level1");
    for (int i = 0; i < 60; ++i) engine->Frame(1.0 / 60.0);
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) engine->Frame(1.0 / 60.0);
    }
    game::Autopilot::requested = false;
}
BENCHMARK(BM_GameSecond)->Arg(11)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(3)->ReportAggregatesOnly(true);

/// Argument: the level's number, or 0 for the largest level the reader takes (its
/// twenty branches are as many lines to measure from). The train stands on its
/// line, its every car looked at in each step.
void BM_DerailWatchStep(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const std::optional<game::LevelData> level = ReadOrSkip(state, LevelOrLargestJson(number));
    if (!level) return;
    auto engine = EngineFor(*level);
    engine->Scenes().LoadScene("Level1");
    for (int i = 0; i < 30; ++i) engine->Frame(1.0 / 60.0);
    game::TrainManager* train = game::TrainManager::instance.Get();
    game::DerailWatch* watch = train != nullptr ? train->GetGameObject().GetComponent<game::DerailWatch>() : nullptr;
    if (watch == nullptr) {
        state.SkipWithError("no derailment watch on the player's train");
        return;
    }
    for (auto _ : state) {
        watch->FixedUpdate();
        benchmark::DoNotOptimize(watch->OffFor());
    }
}
BENCHMARK(BM_DerailWatchStep)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
