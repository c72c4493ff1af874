/*
 * Keeps a picture's pixel bytes in step with its size, and gives each constructed texture its own
 * id and each replacement of pixels a new version.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
// Atomic, so textures made on several threads still get different ids; the count starts at 1.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(NextTextureId()) {
    // Pads a short buffer with zeros or cuts a long one, so the byte count matches the size: 2 × 3
    // gives 24. A negative side counts as 0.
    rgba_.resize(static_cast<size_t>(width_ > 0 ? width_ : 0) * static_cast<size_t>(height_ > 0 ? height_ : 0) * 4);
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a) {
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return std::make_shared<Texture>(width, height, std::move(px));
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    rgba_.resize(static_cast<size_t>(width_ > 0 ? width_ : 0) * static_cast<size_t>(height_ > 0 ? height_ : 0) * 4);
    ++version_;
}

// Swaps with an empty vector because clear() would keep the memory allocated.
void Texture::ReleasePixels() { std::vector<std::uint8_t>().swap(rgba_); }

}  // namespace engine
