#include "platform/ui/TextureDecoder.h"

#include <climits>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <stb/stb_image.h>

#include "platform/core/Files.h"

namespace engine {

namespace {
bool Refused(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return false;
}

TexturePtr Failed(std::string* error, std::string reason) {
    Refused(error, std::move(reason));
    return nullptr;
}

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

/// Whether the first bytes are those of a format we take (PNG, JPEG, GIF, BMP).
/// The decoding library reads more formats (PNM, PSD, HDR, PIC, TGA), whose
/// readers are the least tried and overflow on hostile headers: never offered.
bool TakenFormat(const std::uint8_t* data, std::size_t size) {
    return StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8) || StartsWith(data, size, "\xff\xd8\xff", 3) ||
           StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6) || StartsWith(data, size, "BM", 2);
}
/// Whether every Huffman table of a JPEG lists at most 256 codes. The decoding
/// library stores a table's codes in a fixed array of 256 without checking, so a
/// picture claiming more would write past it. Walks the markers as the decoder
/// does, skipping the coded data between them.
bool JpegTablesFit(const std::uint8_t* data, std::size_t size) {
    auto byte = [&](std::size_t at) -> unsigned { return at < size ? data[at] : 0u; };
    std::size_t i = 2;  // after the start-of-image marker
    while (i + 1 < size) {
        if (data[i] != 0xFF) {  // coded data
            ++i;
            continue;
        }
        const unsigned marker = data[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;  // a coded 0xFF, or a marker without a length
            continue;
        }
        if (marker == 0xD9) return true;  // end of image
        const std::size_t length = (byte(i + 2) << 8) | byte(i + 3);
        if (marker == 0xC4) {
            long left = static_cast<long>(length) - 2;
            std::size_t at = i + 4;
            while (left > 0) {
                unsigned codes = 0;
                for (std::size_t k = 1; k <= 16; ++k) codes += byte(at + k);
                if (codes > 256) return false;
                at += 17 + codes;
                left -= static_cast<long>(17 + codes);
            }
        }
        i += 2 + length;
    }
    return true;
}

/// Whether every chunk of a PNG fits in the bytes there are, and no data chunk is
/// empty. The decoding library sizes its buffer by a chunk's stated length before
/// it reads the chunk, so a few bytes claiming gigabytes would allocate them.
bool PngChunksFit(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 8;  // after the signature
    while (at + 8 <= size) {
        const std::size_t length = (std::size_t{data[at]} << 24) | (std::size_t{data[at + 1]} << 16) |
                                   (std::size_t{data[at + 2]} << 8) | std::size_t{data[at + 3]};
        if (length > size - at - 8) return false;
        // An empty data chunk leads the library to copy into a buffer it never made.
        if (length == 0 && std::memcmp(data + at + 4, "IDAT", 4) == 0) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;  // length, type, data, check sum
    }
    return true;
}

/// The width and height a PNG's header chunk states, when it has one.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngDeclaredSize(const std::uint8_t* data, std::size_t size) {
    if (!StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8) || size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    auto word = [data](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) | (std::uint32_t{data[at + 2]} << 8) |
               std::uint32_t{data[at + 3]};
    };
    return std::make_pair(word(16), word(20));
}

}  // namespace

bool TextureDecoder::Inspect(const std::uint8_t* data, std::size_t size, int& width, int& height, std::string* error,
                             int maxDimension) {
    width = 0;
    height = 0;
    if (data == nullptr || size == 0) return Refused(error, "no picture data");
    if (size > static_cast<std::size_t>(INT_MAX)) return Refused(error, "picture data too large");
    if (!TakenFormat(data, size)) return Refused(error, "not a picture in a format we take (PNG, JPEG, GIF, BMP)");
    if (StartsWith(data, size, "\xff\xd8\xff", 3) && !JpegTablesFit(data, size)) {
        return Refused(error, "damaged JPEG: a Huffman table of more than 256 codes");
    }
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8) && !PngChunksFit(data, size)) {
        return Refused(error, "damaged PNG: a chunk longer than the picture, or an empty data chunk");
    }
    // A PNG's header states its size; the decoding library refuses the largest
    // sizes itself but only says "unknown image type", so tell them here.
    if (const auto declared = PngDeclaredSize(data, size);
        declared && (declared->first > static_cast<std::uint32_t>(maxDimension) ||
                     declared->second > static_cast<std::uint32_t>(maxDimension))) {
        return Refused(error, "picture of " + std::to_string(declared->first) + "x" + std::to_string(declared->second) +
                                  " exceeds " + std::to_string(maxDimension) + " pixels");
    }
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) == 0) {
        return Refused(error, std::string("not a picture: ") + stbi_failure_reason());
    }
    if (w <= 0 || h <= 0 || w > maxDimension || h > maxDimension) {
        return Refused(error, "picture of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds " +
                                  std::to_string(maxDimension) + " pixels");
    }
    width = w;
    height = h;
    return true;
}

TexturePtr TextureDecoder::Decode(const std::uint8_t* data, std::size_t size, std::string* error, int maxDimension) {
    int w = 0, h = 0, channels = 0;
    if (!Inspect(data, size, w, h, error, maxDimension)) return nullptr;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (pixels == nullptr) return Failed(error, std::string("cannot decode picture: ") + stbi_failure_reason());
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

TexturePtr TextureDecoder::LoadFile(const std::string& path, std::string* error, int maxDimension) {
    std::string bytes;
    std::string why;
    if (!ReadFileCapped(path, FileCaps::kPicture, bytes, &why)) return Failed(error, why);
    return Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error, maxDimension);
}

}  // namespace engine
