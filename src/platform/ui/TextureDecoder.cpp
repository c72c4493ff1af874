#include "platform/ui/TextureDecoder.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb/stb_image.h>

namespace engine {

namespace {
TexturePtr Failed(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return nullptr;
}
}  // namespace

TexturePtr TextureDecoder::Decode(const std::uint8_t* data, std::size_t size, std::string* error, int maxDimension) {
    if (data == nullptr || size == 0) return Failed(error, "no picture data");
    if (size > static_cast<std::size_t>(INT_MAX)) return Failed(error, "picture data too large");
    const int length = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(data, length, &w, &h, &channels) == 0) {
        return Failed(error, std::string("not a picture: ") + stbi_failure_reason());
    }
    if (w <= 0 || h <= 0 || w > maxDimension || h > maxDimension) {
        return Failed(error, "picture of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds " +
                                 std::to_string(maxDimension) + " pixels");
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (pixels == nullptr) return Failed(error, std::string("cannot decode picture: ") + stbi_failure_reason());
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

TexturePtr TextureDecoder::LoadFile(const std::string& path, std::string* error, int maxDimension) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failed(error, "cannot open " + path);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), error, maxDimension);
}

}  // namespace engine
