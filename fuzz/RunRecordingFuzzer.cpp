// Recorded runs read back from the save: any text is refused or read, and one
// that is read writes a text that reads back to the same (a damaged save never
// holds a recording that changes when it is stored again).

#include <cstddef>
#include <cstdint>
#include <string>

#include "level/RunRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<game::RunRecording> run = game::RunRecording::Decode(text);
    if (!run) return 0;
    const std::string again = run->Encode();
    const std::optional<game::RunRecording> back = game::RunRecording::Decode(again);
    if (!back || back->Encode() != again) __builtin_trap();
    run->FrontAt(static_cast<double>(run->steps));
    run->StepAt(run->way.empty() ? 0.0f : run->way.back());
    return 0;
}
