/*
 * Builds the UI's white shape sprites from distance formulas and keeps them in one process-wide
 * map under text keys. A shape with a size first clamps its arguments and forms the key from the
 * clamped values, so requests that clamp to the same size share a sprite. On a miss it hands Paint
 * a function of the pixel centre, wraps the texture in a sprite and stores that.
 */
#include "platform/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace engine {

namespace {

std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}

// The clamp keeps the cast within a byte. A value of 0.5 becomes 127.5, which rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

/// An RGBA picture filled from a function of the pixel centre giving (brightness, coverage),
/// painted when its pixels are first read (a headless run never reads them).
template <typename Fn>
TexturePtr Paint(int w, int h, Fn fn) {
    // The painter runs after the caller has returned, so it holds copies of w, h and fn. For the
    // same reason fn must capture by value, never by reference to a caller's locals.
    return std::make_shared<Texture>(w, h, [w, h, fn] {
        std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Vec2 shade = fn(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                px[i] = px[i + 1] = px[i + 2] = ToByte(shade.x);
                px[i + 3] = ToByte(shade.y);
            }
        }
        return px;
    });
}

/// Coverage of a pixel at signed distance `d` (negative inside) from an edge.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

}  // namespace

SpritePtr UiShapes::RoundedRect(int radius, bool shaded) {
    radius = std::max(1, radius);
    std::string key = "rr";
    key += std::to_string(radius);
    if (shaded) key += 's';
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    // Tall enough that the shading has a middle band to stretch.
    const int w = radius * 2 + 2;
    // Radius 18 gives a picture of 38 by 68, with 2 columns and 32 rows between the corners.
    const int h = radius * 2 + 32;
    const float r = static_cast<float>(radius);
    TexturePtr tex = Paint(w, h, [=](float x, float y) {
        // The nearest point of the rectangle inset by r. Beside a straight edge only one axis
        // differs, in a corner both do, which draws the arc. With radius 18, the pixel at (0.5,
        // 34.5) gets d = 17.5 - 18 = -0.5 and full coverage, while (0.5, 0.5) lies about 6.7
        // outside and gets none.
        const float cx = std::clamp(x, r, static_cast<float>(w) - r);
        const float cy = std::clamp(y, r, static_cast<float>(h) - r);
        const float d = std::hypot(x - cx, y - cy) - r;
        // Rows run from the top: brighter at the top, a little darker at the bottom.
        const float brightness = shaded ? 1.0f - 0.16f * (y / static_cast<float>(h)) : 1.0f;
        return Vec2(brightness, Coverage(d));
    });
    const float b = static_cast<float>(radius);
    SpritePtr sprite = Sprite::FromTexture(tex, Vec2(0.5f), Vec4(b, b, b, b));
    Cache()[key] = sprite;
    return sprite;
}

SpritePtr UiShapes::Circle(int diameter) {
    diameter = std::max(2, diameter);
    std::string key = "c";
    key += std::to_string(diameter);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    const float r = static_cast<float>(diameter) * 0.5f;
    TexturePtr tex = Paint(diameter, diameter, [=](float x, float y) {
        return Vec2(1.0f, Coverage(std::hypot(x - r, y - r) - r));
    });
    SpritePtr sprite = Sprite::FromTexture(tex);
    Cache()[key] = sprite;
    return sprite;
}

SpritePtr UiShapes::Ring(int diameter, int thickness) {
    diameter = std::max(2, diameter);
    // The diameter is at least 2 by now, so the upper bound is never below 1, as std::clamp
    // requires.
    thickness = std::clamp(thickness, 1, diameter / 2);
    std::string key = "ring";
    key += std::to_string(diameter);
    // The separator keeps keys apart: without it, 1234 with 5 and 123 with 45 would both read
    // ring12345.
    key += '_';
    key += std::to_string(thickness);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    const float r = static_cast<float>(diameter) * 0.5f;
    const float inner = r - static_cast<float>(thickness);
    TexturePtr tex = Paint(diameter, diameter, [=](float x, float y) {
        const float d = std::hypot(x - r, y - r);
        // A pixel must be inside the outer edge and outside the inner one, so the smaller coverage
        // counts. For diameter 10 and thickness 2, a distance of 4 passes both, while 2 fails the
        // inner edge at 3.
        return Vec2(1.0f, std::min(Coverage(d - r), Coverage(inner - d)));
    });
    SpritePtr sprite = Sprite::FromTexture(tex);
    Cache()[key] = sprite;
    return sprite;
}

SpritePtr UiShapes::White() {
    if (auto it = Cache().find("white"); it != Cache().end()) return it->second;
    SpritePtr sprite = Sprite::FromTexture(Texture::Solid(1, 1, 255, 255, 255));
    Cache()["white"] = sprite;
    return sprite;
}

// A later request builds a new sprite, so pointers fetched before and after a reset differ.
void UiShapes::ResetCache() { Cache().clear(); }

}  // namespace engine
