// Automation scripts: any text is checked before it runs, with the engine's own
// commands registered (a refusal names its line), and a script that passes the
// check then runs a few frames on a headless engine, so that the commands' own
// checks of their words (numbers, names) are fuzzed too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/script/InputCommands.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/StoreCommands.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"

namespace {

/// One headless engine for the whole run, with an empty scene.
struct Rig {
    Rig() {
        engine::GetLogger().SetConsoleEnabled(false);
        systems = engine::AddHeadlessSystems(engine, engine::RunServices{.store = store});
        engine.Scenes().Register("Menu", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Menu");
        engine.Frame(1.0 / 60.0);
    }
    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    engine::Engine engine;
    engine::FrameSystems systems;
};

constexpr int kFrames = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    engine::ScriptRunner runner;
    engine::RegisterStoreCommands(runner, *rig.store);
    engine::RegisterInputCommands(runner, *rig.systems.input, nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!runner.Load(text, "fuzz.txt")) {
        if (runner.FailureMessage().empty()) __builtin_trap();
        return 0;
    }
    for (int i = 0; i < kFrames && !runner.Finished(); ++i) {
        runner.RunFrame(rig.engine, 1.0 / 60.0);
        rig.engine.Frame(1.0 / 60.0);
    }
    if (runner.FailedRun() && runner.FailureMessage().empty()) __builtin_trap();
    return 0;
}
