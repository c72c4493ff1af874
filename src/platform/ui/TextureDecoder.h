#pragma once
// Textures from encoded pictures (PNG, JPEG, BMP, GIF's first frame) in memory
// or in a file; other formats are refused by their first bytes. The size is checked before decoding, so a hostile
// download cannot make us allocate a huge picture.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/Texture.h"

namespace engine {

class TextureDecoder {
public:
    /// Largest width or height accepted, in pixels.
    static constexpr int kMaxDimension = 4096;

    /// Null (with the reason in `error`, when given) for data that is not a
    /// picture or is larger than `maxDimension` either way.
    static TexturePtr Decode(const std::uint8_t* data, std::size_t size, std::string* error = nullptr,
                             int maxDimension = kMaxDimension);
    /// The checks Decode makes before it decodes: whether `data` is a picture in
    /// a format we take, not damaged where the decoder would go wrong, and of
    /// at most `maxDimension` pixels either way; its size in `width` and `height`.
    /// Reads only the headers (and the chunk and table layout), so it is cheap.
    static bool Inspect(const std::uint8_t* data, std::size_t size, int& width, int& height,
                        std::string* error = nullptr, int maxDimension = kMaxDimension);
    static TexturePtr LoadFile(const std::string& path, std::string* error = nullptr,
                               int maxDimension = kMaxDimension);
};

}  // namespace engine
