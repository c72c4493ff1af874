// Level files: any text either fails with a reason or gives a level whose main
// line can be laid out (bounded, so it cannot exhaust memory or hang).

#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/kit/LevelFile.h"
#include "level/TrackPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game::LevelParseResult result = game::ParseLevelData(text, "fuzz.json");
    if (result.level) {
        const game::LevelData& level = *result.level;
        const game::TrackPath line = game::TrackPath::Laid(
            game::TrackPose{level.startPosition, level.startHeading * engine::kDegToRad}, level.segments);
        if (line.Chords().empty()) __builtin_trap();
    } else if (result.error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
