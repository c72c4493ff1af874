#include "scenes/level/LevelIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/ProcessState.h"
#include "platform/render/Texture.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

/// Pixels a shape may cover: [x0, x1) × [y0, y1), y up; outside it the shape has no point.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 1 << 20, y1 = 1 << 20;
};

// Shapes are signed distances in pixels (negative inside, y up): a pixel's
// coverage is how far its centre lies inside the edge, clamped to one pixel,
// which anti-aliases an edge as well as many samples a pixel would, for one
// evaluation.

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

/// Inside both.
float Intersect(float a, float b) { return std::max(a, b); }
/// Inside either.
float Unite(float a, float b) { return std::min(a, b); }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

class Canvas {
public:
    // The buffer holds four bytes per pixel and starts fully transparent, so whatever no shape
    // covers stays see-through in the sprite.
    Canvas(int w, int h) : w_(w), h_(h), rgba_(static_cast<size_t>(w * h) * 4, 0) {}

    /// Paints `colour` over every pixel that `distance(x, y)` (pixel centres, y
    /// up) puts inside the shape; only pixels in `box` are looked at, so a small
    /// shape costs only its own pixels.
    template <typename Distance>
    void Fill(const Distance& distance, Vec4 colour, PixelBox box = PixelBox{}) {
        for (int y = std::max(0, box.y0); y < std::min(h_, box.y1); ++y) {
            for (int x = std::max(0, box.x0); x < std::min(w_, box.x1); ++x) {
                const float a = Coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) * colour.a;
                if (a <= 0.0f) continue;
                std::uint8_t* p = &rgba_[static_cast<size_t>((h_ - 1 - y) * w_ + x) * 4];
                const float under = p[3] / 255.0f;
                const float out = a + under * (1.0f - a);
                for (int c = 0; c < 3; ++c) {
                    const float mixed = (colour[c] * a + (p[c] / 255.0f) * under * (1.0f - a)) / std::max(out, 1e-6f);
                    p[c] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
                p[3] = static_cast<std::uint8_t>(std::clamp(out, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
    }
    std::vector<std::uint8_t> Take() { return std::move(rgba_); }

private:
    int w_, h_;
    std::vector<std::uint8_t> rgba_;
};

/// A picture of `w` × `h` that `paint` paints when its pixels are first read
/// (by the renderer uploading it: a headless run never pays for it).
engine::SpritePtr Painted(int w, int h, std::function<void(Canvas&)> paint) {
    auto texture = std::make_shared<engine::Texture>(w, h, [w, h, paint = std::move(paint)] {
        Canvas c(w, h);
        paint(c);
        return c.Take();
    });
    return engine::Sprite::FromTexture(texture);
}

/// The pixels around the points (x0, y0)–(x1, y1), one more on every side.
PixelBox BoxAround(float x0, float y0, float x1, float y1) {
    // The upper bounds of a PixelBox are exclusive, so adding 1 after the ceil still includes one
    // spare pixel: 8 to 120 becomes [7, 121).
    return PixelBox{static_cast<int>(std::floor(std::min(x0, x1))) - 1, static_cast<int>(std::floor(std::min(y0, y1))) - 1,
                    static_cast<int>(std::ceil(std::max(x0, x1))) + 1, static_cast<int>(std::ceil(std::max(y0, y1))) + 1};
}

/// A box (x0, y0)–(x1, y1) with corners rounded by `r` (0: square).
auto RoundedBox(float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - hx;
        const float qy = std::fabs(y - cy) - hy;
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

/// The pixels around a stroke from `a` to `b`, `width` pixels either side of it.
PixelBox TickBox(Vec2 a, Vec2 b, float width) {
    return BoxAround(std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width,
                     std::max(a.y, b.y) + width);
}

/// An arrow in a 128 px square pointing up (`up`) or down: a stem and a head
/// whose sides close in by 0.95 px across for each pixel along.
auto Arrow(bool up) {
    const auto stem = RoundedBox(52.0f, 26.0f, 76.0f, 70.0f, 0.0f);
    const float side = 1.0f / std::sqrt(1.0f + 0.95f * 0.95f);  // turns the sides' slope into distance
    return [=](float x, float y) {
        const float v = up ? y : 128.0f - y;
        const float across = std::fabs(x - 64.0f);
        const float head = Intersect(Intersect(64.0f - v, v - 100.0f), (across - (100.0f - v) * 0.95f) * side);
        return Unite(stem(x, v), head);
    };
}

/// A stroke from `a` to `b` with round ends, `width` pixels either side of it.
auto Stroke(Vec2 a, Vec2 b, float width) {
    return [=](float x, float y) {
        const Vec2 p(x, y);
        const Vec2 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) - width;
    };
}

engine::SpritePtr GearFace(bool drive, bool dashboard) {
    return Painted(128, 128, [drive, dashboard](Canvas& c) {
        const Vec4 face = drive ? Vec4(0.16f, 0.66f, 0.30f, 1.0f) : Vec4(0.93f, 0.50f, 0.12f, 1.0f);
        const Vec4 rim = dashboard ? Vec4(0.75f, 0.62f, 0.35f, 1.0f) : Vec4(1.0f, 1.0f, 1.0f, 0.9f);
        c.Fill(RoundedBox(2, 2, 126, 126, 26), rim, BoxAround(2, 2, 126, 126));
        c.Fill(RoundedBox(8, 8, 120, 120, 21), face, BoxAround(8, 8, 120, 120));
        c.Fill(RoundedBox(8, 8, 120, 64, 21), Vec4(0.0f, 0.0f, 0.0f, 0.12f), BoxAround(8, 8, 120, 64));
        c.Fill(Arrow(drive), Vec4(1.0f), drive ? BoxAround(26, 26, 102, 100) : BoxAround(26, 28, 102, 102));
    });
}

// Each picture is painted on first use and kept until the process reset drops
// it: a renderer that frees the pixels it has uploaded leaves a kept picture
// empty for whatever runs next.
engine::SpritePtr gDrive[2];
engine::SpritePtr gReverse[2];
engine::SpritePtr gDial;
engine::SpritePtr gTick;
engine::SpritePtr gCross;
const engine::ProcessReset kResetPictures([] {
    for (engine::SpritePtr& s : gDrive) s.reset();
    for (engine::SpritePtr& s : gReverse) s.reset();
    gDial.reset();
    gTick.reset();
    gCross.reset();
});

}  // namespace

engine::SpritePtr LevelIcons::Drive(bool dashboard) {
    engine::SpritePtr& face = gDrive[dashboard ? 1 : 0];
    if (!face) face = GearFace(true, dashboard);
    return face;
}

engine::SpritePtr LevelIcons::Reverse(bool dashboard) {
    engine::SpritePtr& face = gReverse[dashboard ? 1 : 0];
    if (!face) face = GearFace(false, dashboard);
    return face;
}

engine::SpritePtr LevelIcons::SpeedDial() {
    if (gDial) return gDial;
    constexpr int w = 320, h = 176;
    gDial = Painted(w, h, [](Canvas& c) {
        const float cx = w * 0.5f, cy = 16.0f, r = 150.0f;
        const auto centre = [=](float x, float y) { return Length(x - cx, y - cy); };
        // A disc of radius `outer` with a hole of `inner`, cut off 14 px below the centre.
        const auto ring = [=](float inner, float outer) {
            return [=](float x, float y) {
                const float d = centre(x, y);
                return Intersect(Intersect(d - outer, inner - d), cy - 14.0f - y);
            };
        };
        c.Fill(ring(0.0f, r + 8.0f), Vec4(0.97f, 0.97f, 0.98f, 0.95f), BoxAround(cx - r - 8, cy - 14, cx + r + 8, cy + r + 8));
        c.Fill(ring(0.0f, r), Vec4(0.08f, 0.11f, 0.16f, 0.92f), BoxAround(cx - r, cy - 14, cx + r, cy + r));
        // Red band above 150 (the overspeed mark): the ring between 0° and 30° from the right.
        const float s30 = 0.5f, c30 = 0.8660254f;
        c.Fill(
            [=](float x, float y) {
                const float band = Intersect(centre(x, y) - (r - 4.0f), (r - 16.0f) - centre(x, y));
                const float sector = Intersect(cy - y, (y - cy) * c30 - (x - cx) * s30);
                return Intersect(band, sector);
            },
            Vec4(0.90f, 0.18f, 0.15f, 1.0f), BoxAround(cx + (r - 16.0f) * c30, cy, cx + r - 4.0f, cy + (r - 4.0f) * s30));
        for (int s = 0; s <= 180; s += 10) {
            const float a = (180.0f - s) * engine::kDegToRad;
            const float len = s % 30 == 0 ? 26.0f : 14.0f;
            const float width = s % 30 == 0 ? 3.2f : 1.8f;
            const Vec2 dir(std::cos(a), std::sin(a));
            c.Fill(
                [=](float x, float y) {
                    const Vec2 p(x - cx, y - cy);
                    const float along = glm::dot(p, dir);
                    const float across = std::fabs(p.x * dir.y - p.y * dir.x);
                    return Intersect(Intersect(r - 4.0f - len - along, along - (r - 4.0f)), across - width);
                },
                Vec4(1.0f), TickBox(Vec2(cx, cy) + dir * (r - 4.0f - len), Vec2(cx, cy) + dir * (r - 4.0f), width));
        }
        c.Fill([=](float x, float y) { return centre(x, y) - 14.0f; }, Vec4(0.85f, 0.2f, 0.15f, 1.0f),
               BoxAround(cx - 14, cy - 14, cx + 14, cy + 14));
    });
    return gDial;
}

engine::SpritePtr LevelIcons::Tick() {
    if (gTick) return gTick;
    gTick = Painted(64, 64, [](Canvas& c) {
        const auto shortArm = Stroke(Vec2(16.0f, 33.0f), Vec2(27.0f, 21.0f), 5.0f);
        const auto longArm = Stroke(Vec2(27.0f, 21.0f), Vec2(48.0f, 45.0f), 5.0f);
        c.Fill([=](float x, float y) { return Unite(shortArm(x, y), longArm(x, y)); }, Vec4(1.0f), BoxAround(8, 12, 56, 53));
    });
    return gTick;
}

engine::SpritePtr LevelIcons::Cross() {
    if (gCross) return gCross;
    gCross = Painted(64, 64, [](Canvas& c) {
        const auto one = Stroke(Vec2(20.0f, 20.0f), Vec2(44.0f, 44.0f), 5.0f);
        const auto other = Stroke(Vec2(20.0f, 44.0f), Vec2(44.0f, 20.0f), 5.0f);
        c.Fill([=](float x, float y) { return Unite(one(x, y), other(x, y)); }, Vec4(1.0f), BoxAround(12, 12, 52, 52));
    });
    return gCross;
}

}  // namespace game
