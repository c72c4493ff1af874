// Automation scripts: any text is checked before it runs, with the game's own
// commands registered; a refusal names its line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/script/InputCommands.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/StoreCommands.h"
#include "platform/store/MemoryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::MemoryStore store;
    static engine::InputSystem input;
    engine::ScriptRunner runner;
    engine::RegisterStoreCommands(runner, store);
    engine::RegisterInputCommands(runner, input, nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!runner.Load(text, "fuzz.txt") && runner.FailureMessage().empty()) __builtin_trap();
    return 0;
}
