/*
 * Keeps a texture's pixels in main memory, either given at once or painted by a callback when
 * first asked for. Each texture takes a fresh id, and replacing its pixels raises its version, so
 * a holder of both can tell when a copy is stale. Stored pixels are cut or zero-filled to fit the
 * size.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

// Averages each 2 by 2 block, channel by channel; w and h must be at least 1. Adding 2 before
// dividing rounds to nearest: 0, 0, 1, 1 gives 1, not 0. The clamps matter when a side is 1 long,
// where the same row or column is read twice.
std::vector<std::uint8_t> HalfSize(const std::uint8_t* px, int channels, int w, int h, int& nw, int& nh) {
    nw = std::max(1, w / 2);
    nh = std::max(1, h / 2);
    const auto n = static_cast<size_t>(channels);
    std::vector<std::uint8_t> out(static_cast<size_t>(nw) * static_cast<size_t>(nh) * n);
    for (int y = 0; y < nh; ++y) {
        const int y0 = std::min(2 * y, h - 1);
        const int y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1);
            const int x1 = std::min(2 * x + 1, w - 1);
            const size_t a = (static_cast<size_t>(y0) * w + x0) * n, b = (static_cast<size_t>(y0) * w + x1) * n;
            const size_t c = (static_cast<size_t>(y1) * w + x0) * n, d = (static_cast<size_t>(y1) * w + x1) * n;
            std::uint8_t* o = &out[(static_cast<size_t>(y) * nw + x) * n];
            for (size_t k = 0; k < n; ++k) o[k] = static_cast<std::uint8_t>((px[a + k] + px[b + k] + px[c + k] + px[d + k] + 2) / 4);
        }
    }
    return out;
}

size_t Texture::ByteCount() const {
    // A negative size counts as 0 instead of wrapping to a huge size_t.
    return static_cast<size_t>(width_ > 0 ? width_ : 0) * static_cast<size_t>(height_ > 0 ? height_ : 0) *
           static_cast<size_t>(channels_);
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(NextTextureId()) {
    rgba_.resize(ByteCount());
}

std::shared_ptr<Texture> Texture::Coverage(int width, int height, std::vector<std::uint8_t> alpha) {
    auto texture = std::make_shared<Texture>(0, 0, std::vector<std::uint8_t>{});
    // Must be set before ByteCount, which then allows one byte per pixel.
    texture->channels_ = 1;
    texture->width_ = width;
    texture->height_ = height;
    texture->rgba_ = std::move(alpha);
    texture->rgba_.resize(texture->ByteCount());
    return texture;
}

Texture::Texture(int width, int height, std::function<std::vector<std::uint8_t>()> paint)
    : width_(width), height_(height), paint_(std::move(paint)), id_(NextTextureId()) {}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    if (paint_) {
        rgba_ = paint_();
        // Dropping the callback makes the painting happen once.
        paint_ = nullptr;
        rgba_.resize(ByteCount());
    }
    return rgba_;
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
    // A painter still waiting would otherwise overwrite the new pixels at the next Pixels call.
    paint_ = nullptr;
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    rgba_.resize(ByteCount());
    ++version_;
}

void Texture::ReleasePixels() {
    paint_ = nullptr;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<std::uint8_t>().swap(rgba_);
}

}  // namespace engine
