#include "scenes/kit/Pictures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ProcessState.h"
#include "platform/render/Texture.h"

namespace game::kit {

namespace {

constexpr int kSize = 128;
constexpr int kSamples = 4;  ///< per side, for soft edges

/// The pixels of a white picture covering the points (x, y in −1 … 1, y up) where `inside` holds.
std::vector<std::uint8_t> Paint(const std::function<bool(float, float)>& inside) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4), 255);
    for (int row = 0; row < kSize; ++row) {
        for (int col = 0; col < kSize; ++col) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = ((static_cast<float>(col) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSize) * 2.0f - 1.0f;
                    const float y = 1.0f - ((static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kSamples) / kSize) * 2.0f;
                    hits += inside(x, y) ? 1 : 0;
                }
            }
            rgba[static_cast<size_t>((row * kSize + col) * 4 + 3)] =
                static_cast<std::uint8_t>(255 * hits / (kSamples * kSamples));
        }
    }
    return rgba;
}

/// That picture, painted when it is first drawn (a headless run never pays for it).
engine::SpritePtr Draw(std::function<bool(float, float)> inside) {
    return engine::Sprite::FromTexture(
        std::make_shared<engine::Texture>(kSize, kSize, [inside = std::move(inside)] { return Paint(inside); }));
}

/// Even-odd test of a closed polygon.
bool InPolygon(const std::vector<engine::Vec2>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const engine::Vec2 a = poly[i], b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Painted on first use and kept until the process reset drops them (a renderer
// that frees uploaded pixels leaves a kept picture empty for the next run).
engine::SpritePtr gStar;
engine::SpritePtr gArrow;
const engine::ProcessReset kResetPictures([] {
    gStar.reset();
    gArrow.reset();
});

}  // namespace

engine::SpritePtr StarPicture() {
    if (gStar) return gStar;
    gStar = [] {
        std::vector<engine::Vec2> poly;
        for (int i = 0; i < 10; ++i) {
            const float r = i % 2 == 0 ? 0.96f : 0.42f;
            const float a = engine::kPi * 0.5f + static_cast<float>(i) * engine::kPi / 5.0f;
            poly.emplace_back(r * std::cos(a), r * std::sin(a) - 0.06f);
        }
        return Draw([poly](float x, float y) { return InPolygon(poly, x, y); });
    }();
    return gStar;
}

engine::SpritePtr ArrowPicture() {
    if (gArrow) return gArrow;
    gArrow = [] {
        const std::vector<engine::Vec2> poly = {{0.0f, 0.95f}, {0.75f, 0.15f}, {0.3f, 0.15f}, {0.3f, -0.95f},
                                                {-0.3f, -0.95f}, {-0.3f, 0.15f}, {-0.75f, 0.15f}};
        return Draw([poly](float x, float y) { return InPolygon(poly, x, y); });
    }();
    return gArrow;
}

}  // namespace game::kit
