#pragma once
// Encoded pictures for download tests: real PNGs of a given size and colour,
// and a PNG whose header declares a size far beyond what it holds.

#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

/// A PNG of `width` × `height` pixels of one colour.
inline std::string PngBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

/// A 1 × 1 PNG whose header (with a correct checksum) claims `width` × `height` pixels.
inline std::string PngDeclaring(std::uint32_t width, std::uint32_t height) {
    std::string png = PngBytes(1, 1, 200, 40, 40);
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), 5 more bytes, CRC (4).
    auto put32 = [&png](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    put32(16, width);
    put32(20, height);
    std::uint32_t crc = 0xffffffffu;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<std::uint8_t>(png[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put32(29, crc ^ 0xffffffffu);
    return png;
}

}  // namespace test_support
