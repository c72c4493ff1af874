// Mini-game level files: any text either fails with a reason or gives a level.

#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/minigame/MiniLevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game::MiniLevelParseResult result = game::ParseMiniLevelData(text, "fuzz.json");
    if (!result.level && result.error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
