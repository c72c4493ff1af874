// The traffic sections of a level file (junctions, signals, other trains, alarm
// cars, road vehicles, hints): the input's traffic keys are read over a fixed
// main line, so the fuzzer spends its time in them.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/kit/LevelFile.h"

namespace {

const char* const kTrafficKeys[] = {"junctions", "signals", "traffic", "alarmCars", "roadVehicles", "hints"};

const char* const kBase = R"({
  "name": "Fuzz", "levelTime": 150,
  "track": {"start": {"position": [0, 0, 0], "heading": 0},
            "segments": [{"straight": 300}, {"curve": {"radius": 350, "degrees": 30}}, {"straight": 500}]},
  "endStation": {"at": 700, "length": 100, "side": "left", "name": "End"}
})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json input = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (!input.is_object()) return 0;
    static const nlohmann::json base = nlohmann::json::parse(kBase);
    nlohmann::json level = base;
    for (const char* key : kTrafficKeys) {
        if (input.contains(key)) level[key] = input[key];
    }
    const game::LevelParseResult result = game::ParseLevelData(level.dump(), "fuzz.json");
    if (!result.level && result.error.empty()) __builtin_trap();
    return 0;
}
