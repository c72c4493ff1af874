// Cost of a rendered frame at 1280×720 on this machine's GL (Mesa llvmpipe under
// SDL's offscreen driver): about 2,000 repeated track parts, some scenery and 50
// UI quads. Each frame ends with glFinish, so the time is the whole cost.
// Reports the median and 99th percentile frame time in milliseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"

using namespace engine;

namespace {

// Times the drawing of one fixed railway scene under different part layouts, multisample counts
// and quality settings. Each benchmark passes its settings to one shared routine, which opens a
// window, fills the UI list, loads the scene and runs five whole engine frames before timing
// starts. The timed loop then calls the renderer directly, so component updates stay out of the
// figures. The time of each frame comes from the renderer itself, which is why the benchmarks are
// registered with manual time.
constexpr int kParts = 2000;
// Sleeper i lies on track i % 4 in row i / 4, so kParts should stay a multiple of this to keep the
// tracks equally long.
constexpr int kTracks = 4;

// Both modes place the same sleepers at the same spots: Instanced puts them all in one component,
// SeparateRenderers gives each its own object with the shared mesh and material.
enum class PartMode { Instanced, SeparateRenderers };

void BuildScene(Scene& scene, PartMode mode) {
    GameObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({45, -30, 0});
    sun->AddComponent<Light>(LightType::Directional)->SetColour({1.0f, 0.94f, 0.82f});
    GameObject* ground = scene.CreateObject("Ground");
    ground->AddComponent<MeshRenderer>(MeshBuilder::Plane(2000, 2000), Material::Lit(Vec4(0.46f, 0.67f, 0.33f, 1)));

    // Four parallel tracks of 500 sleepers each, 0.65 m apart, running away from the camera.
    const MeshPtr sleeper = MeshBuilder::Box({2.4f, 0.14f, 0.26f});
    const MaterialPtr wood = Material::Lit(Vec4(0.43f, 0.32f, 0.23f, 1));
    // Stays null for SeparateRenderers, and the loop below picks its path by that.
    InstancedMeshRenderer* instanced = nullptr;
    if (mode == PartMode::Instanced) {
        instanced = scene.CreateObject("Sleepers")->AddComponent<InstancedMeshRenderer>(sleeper, wood);
    }
    for (int i = 0; i < kParts; ++i) {
        // Centres the tracks around x = 0, at -7.5, -2.5, 2.5 and 7.5. For i = 5 this gives track
        // 1, row 1: x = -2.5, z = 0.65. The last row, 499, lies at z = 324.35, just short of the
        // rails' end at 330.
        const Vec3 p(static_cast<float>(i % kTracks) * 5.0f - 7.5f, 0.3f, static_cast<float>(i / kTracks) * 0.65f);
        if (instanced != nullptr) {
            instanced->Add(p);
        } else {
            GameObject* g = scene.CreateObject("Sleeper");
            g->GetTransform().SetPosition(p);
            g->AddComponent<MeshRenderer>(sleeper, wood);
        }
    }
    // Rails along each track and a train with a blob shadow.
    MeshBuilder::ExtrudeOptions closed;
    closed.closedProfile = true;
    const MaterialPtr steel = Material::Lit(Vec4(0.47f, 0.46f, 0.48f, 1));
    for (int t = 0; t < kTracks; ++t) {
        const float x = static_cast<float>(t) * 5.0f - 7.5f;
        for (float side : {-0.75f, 0.75f}) {
            const std::vector<Vec2> rail = {{-0.04f, 0.4f}, {-0.04f, 0.52f}, {0.04f, 0.52f}, {0.04f, 0.4f}};
            const std::vector<Vec3> path = {{x + side, 0, 0}, {x + side, 0, 330}};
            scene.CreateObject("Rail")->AddComponent<MeshRenderer>(MeshBuilder::Extrude(rail, path, closed), steel);
        }
    }
    GameObject* train = scene.CreateObject("Train");
    // x = -2.5 is the centre line of track 1 (1 * 5 - 7.5).
    train->GetTransform().SetPosition({-2.5f, 2.0f, 20.0f});
    auto* body = train->AddComponent<MeshRenderer>(MeshBuilder::Box({2.6f, 2.4f, 12.0f}),
                                                  Material::Lit(Vec4(0.8f, 0.15f, 0.12f, 1)));
    body->SetCastsBlobShadow(true);

    GameObject* cam = scene.CreateObject("Camera");
    cam->GetTransform().SetPosition({-12, 8, -10});
    cam->AddComponent<Camera>()->LookAt({0, 0, 40});
}

void FillUi(UiDrawList& ui, const TexturePtr& texture) {
    ui.Clear();
    for (int i = 0; i < 50; ++i) {
        UiQuad q;
        // Ten columns by five rows: the last quad, i = 49, spans x 1100 to 1200 and y 300 to 356,
        // inside the 1280×720 window.
        q.rect = Vec4(20.0f + static_cast<float>(i % 10) * 120.0f, 20.0f + static_cast<float>(i / 10) * 70.0f, 100, 56);
        q.colour = Vec4(1.0f, 1.0f, 1.0f, 0.8f);
        q.texture = i % 2 == 0 ? texture : nullptr;
        // Turns eight of the fifty quads (0, 7, 14 up to 49), four of them textured and four
        // plain.
        q.rotationDegrees = i % 7 == 0 ? 30.0f : 0.0f;
        ui.quads.push_back(q);
    }
}

/// One frame of the scene, `samples`-times multisampled at `quality`.
void RenderFrame(benchmark::State& state, PartMode mode, int samples, GraphicsQuality quality) {
    // The final 0 keeps a driver already set in the environment. This must come before the window
    // is created, because SDL reads the variable when it starts its video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = Window::Create(1280, 720, "bench", &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    std::vector<double> frameMs;
    {
        // The renderer is built on *window, so this scope destroys the engine, and the renderer it
        // owns, while the window still exists. frameMs lives outside because the percentiles are
        // worked out afterwards.
        Engine engine;
        auto ui = std::make_shared<UiDrawList>();
        FillUi(*ui, Texture::Solid(64, 64, 200, 220, 255));
        engine.GetServices().Set<UiDrawList>(ui);
        RenderOptions options;
        options.samples = samples;
        options.finishEachFrame = true;
        auto& renderer = engine.AddSystem(std::make_unique<RenderSystem>(*window, options));
        renderer.SetQuality(quality);
        engine.Scenes().Register("Bench", [mode](Scene& s) { BuildScene(s, mode); });
        engine.Scenes().LoadScene("Bench");
        for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60.0);  // warm-up: shader compile, uploads

        for (auto _ : state) {
            renderer.Render(engine);
            const double ms = renderer.LastFrameMs();
            frameMs.push_back(ms);
            // The library takes seconds, so a frame of 16 ms is passed as 0.016.
            state.SetIterationTime(ms / 1000.0);
        }
        // These counters describe the last frame drawn, not an average, and must be read before
        // the engine goes out of scope.
        const RenderFrameStats& s = renderer.LastFrameStats();
        state.counters["instances"] = s.instances;
        state.counters["draws"] = s.drawCalls;
        state.counters["samples"] = renderer.Samples();
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        // With the registered 200 iterations the sorted indices are 100 for the median and 198 for
        // the 99th percentile, the second slowest frame.
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    }
}

void BM_RenderInstancedParts(benchmark::State& state) {
    RenderFrame(state, PartMode::Instanced, static_cast<int>(state.range(0)), GraphicsQuality::High);
}
void BM_RenderSeparateRenderersBatched(benchmark::State& state) {
    RenderFrame(state, PartMode::SeparateRenderers, static_cast<int>(state.range(0)), GraphicsQuality::High);
}
/// The game's three graphics qualities (0 low, 1 medium, 2 high) with its 4× multisampling wish.
void BM_RenderQuality(benchmark::State& state) {
    RenderFrame(state, PartMode::Instanced, 4, static_cast<GraphicsQuality>(state.range(0)));
}

}  // namespace

// Argument: multisample count (4 = the game's default, 1 = off).
BENCHMARK(BM_RenderInstancedParts)->Arg(4)->Arg(2)->Arg(1)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderQuality)->Arg(0)->Arg(1)->Arg(2)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
// Only the 4-sample case runs here, to be compared with the instanced benchmark's run at the same
// count and quality.
BENCHMARK(BM_RenderSeparateRenderersBatched)
    ->Arg(4)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
