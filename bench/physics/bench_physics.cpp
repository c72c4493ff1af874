// Cost of one fixed step (0.02 s of game time: the physics world's step, its
// events and the components' fixed and frame updates), as the
// median and 99th percentile over a minute of game time.
//
//   LevelStep:        a level-sized scene: the reference train with four coaches
//                     at full lever on a 1.3 km oval, 284 static colliders
//                     (guide walls in runs of 8 chords, 200 trackside blocks) and
//                     thirty trigger volumes.
//   PhysicsBenchStep: the "PhysicsBench" scene.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "scenes/bench/PhysicsBenchScene.h"
#include "level/ReferenceDriver.h"
#include "scenes/kit/ReferenceTrain.h"
#include "scenes/kit/TrackBuilder.h"
#include "level/TrackPath.h"

namespace {

using namespace engine;
using namespace game;

constexpr int kSteps = 3000;  // one minute of game time

class EntryCounter : public Component {
public:
    void OnTriggerEnter(Collider& /*other*/) override { ++entries; }
    int entries = 0;
};

void BuildLevelScene(Scene& scene) {
    TrackPath oval;
    oval.Straight(200.0f).Curve(150.0f, 180.0f).Straight(200.0f).Curve(150.0f, 180.0f);
    TrackBuilder builder(scene);
    builder.RailBed();
    const size_t chords = oval.Chords().size();
    for (size_t i = 0; i < chords; i += 8) builder.GuideWalls(oval, "Walls", i, i + 8);
    for (int k = 0; k < 200; ++k) {
        const TrackPose pose = oval.PoseAt(oval.Length() * static_cast<float>(k) / 200.0f);
        const float side = k % 2 == 0 ? 1.0f : -1.0f;
        GameObject* block = scene.CreateObject("Block");
        block->GetTransform().SetPositionAndRotation(
            pose.position + pose.Right() * (side * (8.0f + 4.0f * static_cast<float>(k % 3))) + Vec3(0, 1.5f, 0),
            pose.Rotation());
        block->AddComponent<BoxCollider>()->SetSize(Vec3(4.0f, 3.0f, 6.0f));
    }
    for (int k = 0; k < 30; ++k) {
        const TrackPose pose = oval.PoseAt(oval.Length() * static_cast<float>(k) / 30.0f);
        GameObject* volume = scene.CreateObject("Trigger" + std::to_string(k));
        volume->GetTransform().SetPositionAndRotation(pose.position + Vec3(0, 2.0f, 0), pose.Rotation());
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetSize(Vec3(6.0f, 4.0f, 6.0f));
        box->SetTrigger(true);
        volume->AddComponent<EntryCounter>();
    }
    const Train train = BuildReferenceTrain(scene, oval, 40.0f);
    auto* driver = train.root->AddComponent<ReferenceDriver>();
    driver->SetTrain(train.locomotive, train.driveWheels, train.wheels);
    driver->lever = 1.0f;
}

/// Runs `kSteps` frames of exactly one fixed step each and reports their cost.
void MeasureSteps(benchmark::State& state, const std::function<void(Scene&)>& build, int warmUpSteps) {
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine;
        engine.AddSystem(std::make_unique<PhysicsSystem>());
        engine.Scenes().Register("Bench", build);
        engine.Scenes().LoadScene("Bench");
        for (int i = 0; i < warmUpSteps; ++i) engine.Frame(FrameClock::kFixedDeltaTime);
        std::vector<double> micros;
        micros.reserve(kSteps);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.Frame(FrameClock::kFixedDeltaTime);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        state.PauseTiming();
        std::sort(micros.begin(), micros.end());
        state.counters["step_us_p50"] = micros[micros.size() / 2];
        state.counters["step_us_p99"] = micros[micros.size() * 99 / 100];
        state.counters["step_us_max"] = micros.back();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void LevelStep(benchmark::State& state) { MeasureSteps(state, BuildLevelScene, 0); }
void PhysicsBenchStep(benchmark::State& state) { MeasureSteps(state, BuildPhysicsBenchScene, 0); }

BENCHMARK(LevelStep)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PhysicsBenchStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
