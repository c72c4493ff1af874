// Pictures (downloaded ones among them): any bytes decode to a texture within
// the size limit or are refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/TextureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const engine::TexturePtr texture = engine::TextureDecoder::Decode(data, size, &error, 512);
    if (texture) {
        if (texture->Width() > 512 || texture->Height() > 512 ||
            texture->Pixels().size() != static_cast<std::size_t>(texture->Width()) * texture->Height() * 4) {
            __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
