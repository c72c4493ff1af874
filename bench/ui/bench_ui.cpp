// Cost of the UI's frame work on a busy screen: building the draw list and hit
// testing a touch, for a HUD of 50 widgets.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace engine;

/// 30 buttons, 10 texts, 5 scrollbars and 5 toggles on one 1280×720 canvas.
struct BusyScreen {
    // Owns the UI system and the scene, so it has to outlive every use of the pointer below.
    Engine engine;
    // Not owned: points at the system handed to the engine in the constructor.
    UiSystem* ui = nullptr;

    // Puts the screen service in place before the UI system is added and the scene loaded, so a
    // finished BusyScreen is ready to be measured.
    BusyScreen() {
        auto screen = std::make_shared<Screen>();
        engine.GetServices().Set<Screen>(screen);
        ui = &engine.AddSystem(std::make_unique<UiSystem>());
        engine.Scenes().Register("Hud", [](Scene& scene) {
            GameObject* root = &UiFactory::CreateCanvas(scene)->GetGameObject();
            for (int i = 0; i < 30; ++i) {
                // Ten columns by three rows, with negative y going down from the top left anchor.
                // For i = 23 the column is 3 and the row 2, giving (395, -200). The last column
                // ends at 1145 + 115 = 1260, within the canvas width of 1280.
                const Vec2 at(20.0f + (i % 10) * 125.0f, -20.0f - (i / 10) * 90.0f);
                UiFactory::CreateButton(scene, "B" + std::to_string(i), root,
                                        RectLayout::Anchored(Anchor::kTopLeft, at, Vec2(115.0f, 80.0f)), "Btn");
            }
            for (int i = 0; i < 10; ++i) {
                UiFactory::CreateText(scene, "T" + std::to_string(i), root,
                                      RectLayout::Anchored(Anchor::kLeft, Vec2(20.0f + i * 125.0f, 0.0f),
                                                           Vec2(120.0f, 40.0f)),
                                      "Speed: " + std::to_string(i * 15), 26.0f);
            }
            // Each pass adds a scrollbar and a toggle in the same column, at heights 100 and 20.
            // The toggle is 60 high, which leaves a gap of 20 between them. The fifth column runs
            // from x 1020 to 1250.
            for (int i = 0; i < 5; ++i) {
                UiFactory::CreateScrollbar(scene, "S" + std::to_string(i), root,
                                           RectLayout::Anchored(Anchor::kBottomLeft, Vec2(20.0f + i * 250.0f, 100.0f),
                                                                Vec2(230.0f, 56.0f)),
                                           ScrollbarDirection::LeftToRight);
                UiFactory::CreateToggle(scene, "G" + std::to_string(i), root,
                                        RectLayout::Anchored(Anchor::kBottomLeft, Vec2(20.0f + i * 250.0f, 20.0f),
                                                             Vec2(230.0f, 60.0f)),
                                        "Toggle");
            }
        });
        engine.Scenes().LoadScene("Hud");
        // One frame runs here so that the components' start-up work is not counted in the
        // benchmarks.
        engine.Frame(1.0 / 60.0);
    }
};

void BM_UiDrawList50Widgets(benchmark::State& state) {
    BusyScreen screen;
    // Shared by all iterations and cleared at the start of each, so the quads counter after the
    // loop gives the size of one list, not a sum.
    UiDrawList list;
    for (auto _ : state) {
        list.Clear();
        screen.ui->BuildDrawList(screen.engine, list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_UiDrawList50Widgets)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest50Widgets(benchmark::State& state) {
    BusyScreen screen;
    // The point is fixed, so each iteration repeats the same search, and handing the result to
    // DoNotOptimize keeps the compiler from dropping the call.
    for (auto _ : state) benchmark::DoNotOptimize(screen.ui->HitTest(screen.engine, Vec2(640.0f, 130.0f)));
}
BENCHMARK(BM_UiHitTest50Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
