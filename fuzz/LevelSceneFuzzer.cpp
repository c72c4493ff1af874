// Level files built into scenes: a level the level scene would take (the reader
// and the level budget) is built on a headless engine and driven for half a
// second by the autopilot. What it built must stay within what its data said
// it would build (so no builder makes more than the budget allows for), and
// libFuzzer's memory and time limits catch a level that still exhausts memory
// or stalls. Most inputs are refused quickly; the sample that is accepted is
// what this target spends its time on.

#include <cstddef>
#include <cstdint>
#include <string>

#include "level/Autopilot.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/render/SceneFootprint.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/level/LevelBudget.h"
#include "scenes/level/LevelScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::GetLogger().SetConsoleEnabled(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game::LevelParseResult parsed = game::ReadLevelWithinBudget(text, "fuzz.json");
    if (!parsed.level) {
        if (parsed.error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const game::LevelData level = *parsed.level;
    const game::LevelCost cost = game::EstimateLevelCost(level);
    engine::ResetProcessState();
    game::Autopilot::requested = true;
    {
        engine::Engine e;
        engine::AddHeadlessSystems(e);
        e.Scenes().Register("Fuzz", [&level](engine::Scene& scene) { game::BuildLevelScene(scene, level); });
        e.Scenes().LoadScene("Fuzz");
        const engine::SceneFootprint built = engine::SceneFootprint::Of(*e.Scenes().ActiveScene());
        if (static_cast<double>(built.vertices) > cost.vertices || static_cast<double>(built.instances) > cost.instances ||
            static_cast<double>(built.objects) > cost.objects) {
            __builtin_trap();  // a builder makes more than the level budget counts
        }
        for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
        e.Scenes().UnloadAll();
    }
    engine::ResetProcessState();
    return 0;
}
