// Mini-level files built into boards: a board the reader takes is built on a
// headless engine and played by the autopilot for three seconds (past the first
// release of trains). What it built must stay within the toy board's budget, and
// libFuzzer's memory and time limits catch a board that exhausts memory or
// stalls a frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "minigame/MiniAutopilot.h"
#include "minigame/MiniGameState.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/render/SceneFootprint.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/minigame/MiniGameScenes.h"
#include "scenes/minigame/MiniLevelFile.h"
#include "scenes/minigame/ToyTrains.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::GetLogger().SetConsoleEnabled(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game::MiniLevelParseResult parsed = game::ParseMiniLevelData(text, "fuzz.json");
    if (!parsed.level) {
        if (parsed.error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const game::MiniLevelData level = *parsed.level;
    engine::ResetProcessState();
    game::ResetMiniGameState();
    game::MiniAutopilot::requested = true;
    {
        engine::Engine e;
        engine::AddHeadlessSystems(e);
        game::ToyTrains::Register(e);
        e.Scenes().Register("Level1_PaperTrain", [&level](engine::Scene& scene) {
            game::BuildMiniLevelScene(scene, level, std::vector<float>(5, 60.0f));
        });
        e.Scenes().LoadScene("Level1_PaperTrain");
        const engine::SceneFootprint built = engine::SceneFootprint::Of(*e.Scenes().ActiveScene());
        if (built.vertices > game::MiniLevelBudget::kVertices || built.objects > game::MiniLevelBudget::kObjects) {
            __builtin_trap();  // a board the reader takes builds more than a board may
        }
        for (int i = 0; i < 180; ++i) e.Frame(1.0 / 60.0);
        e.Scenes().UnloadAll();
    }
    game::ResetMiniGameState();
    engine::ResetProcessState();
    return 0;
}
