// Settings files: any text is read over the defaults or refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Settings settings;
    std::string error;
    std::vector<std::string> warnings;
    if (!engine::ParseSettings(text, settings, error, warnings) && error.empty()) __builtin_trap();
    return 0;
}
