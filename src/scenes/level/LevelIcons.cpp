/*
 * Paints the level's control pictures in memory instead of loading them. Each picture is a stack
 * of shapes on a Canvas: a shape is a function that answers whether a point lies inside it,
 * Coverage turns those answers into a soft edge, and Fill blends the colour over what is already
 * there, so later shapes cover earlier ones. Shapes use pixel units with y up, and only Canvas
 * knows that its rows are stored top first. The LevelIcons functions keep their finished sprites
 * in static variables, so painting happens on the first call and later calls return the same
 * sprites.
 */
#include "scenes/level/LevelIcons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Texture.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

/// Pixels a shape may cover: [x0, x1) × [y0, y1), y up; outside it the shape has no point.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 1 << 20, y1 = 1 << 20;
};

/// Coverage of a pixel by a shape, sampled 4×4 times; `inside(x, y)` in pixel units with y up.
template <typename Inside>
float Coverage(int px, int py, const Inside& inside) {
    // The 16 sample points sit at the centres of a 4×4 grid, at offsets 0.125, 0.375, 0.625 and
    // 0.875. An edge that cuts a pixel in half therefore gives 8 hits and a coverage of 0.5.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) hits += inside(px + (sx + 0.5f) / 4.0f, py + (sy + 0.5f) / 4.0f) ? 1 : 0;
    }
    return hits / 16.0f;
}

class Canvas {
public:
    // The buffer holds four bytes per pixel and starts fully transparent, so whatever no shape
    // covers stays see-through in the sprite.
    Canvas(int w, int h) : w_(w), h_(h), rgba_(static_cast<size_t>(w * h) * 4, 0) {}

    /// Paints `colour` over every pixel inside the shape (y up); only pixels in
    /// `box` are sampled, so a small shape costs only its own pixels.
    template <typename Inside>
    void Fill(const Inside& inside, Vec4 colour, PixelBox box = PixelBox{}) {
        // Clamping the box to the canvas keeps the index below in range. The default box, up to 1
        // << 20, simply becomes the whole canvas.
        for (int y = std::max(0, box.y0); y < std::min(h_, box.y1); ++y) {
            for (int x = std::max(0, box.x0); x < std::min(w_, box.x1); ++x) {
                const float a = Coverage(x, y, inside) * colour.a;
                if (a <= 0.0f) continue;
                // Row 0 of the buffer is the top of the picture while y counts from the bottom,
                // hence h_ - 1 - y.
                std::uint8_t* p = &rgba_[static_cast<size_t>((h_ - 1 - y) * w_ + x) * 4];
                const float under = p[3] / 255.0f;
                // "Over" blending with colour not premultiplied by alpha, which is why the mix
                // below is divided by the resulting alpha. Black at 0.12 over an opaque face gives
                // out = 0.12 + 0.88 = 1 and leaves the face at 88% of its brightness.
                const float out = a + under * (1.0f - a);
                for (int c = 0; c < 3; ++c) {
                    const float mixed = (colour[c] * a + (p[c] / 255.0f) * under * (1.0f - a)) / std::max(out, 1e-6f);
                    p[c] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
                p[3] = static_cast<std::uint8_t>(std::clamp(out, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
    }
    engine::SpritePtr Sprite() const {
        auto texture = std::make_shared<engine::Texture>(w_, h_, rgba_);
        return engine::Sprite::FromTexture(texture);
    }

private:
    int w_, h_;
    std::vector<std::uint8_t> rgba_;
};

/// The pixels around the points (x0, y0)–(x1, y1), one more on every side.
PixelBox BoxAround(float x0, float y0, float x1, float y1) {
    // The upper bounds of a PixelBox are exclusive, so adding 1 after the ceil still includes one
    // spare pixel: 8 to 120 becomes [7, 121).
    return PixelBox{static_cast<int>(std::floor(std::min(x0, x1))) - 1, static_cast<int>(std::floor(std::min(y0, y1))) - 1,
                    static_cast<int>(std::ceil(std::max(x0, x1))) + 1, static_cast<int>(std::ceil(std::max(y0, y1))) + 1};
}

auto RoundedBox(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        // The nearest point of the box shrunk by r; a point is inside if it lies within r of it,
        // which rounds only the corners. The sides must be at least 2r long, or the clamp would
        // get a lower limit above its upper one.
        const float cx = std::clamp(x, x0 + r, x1 - r);
        const float cy = std::clamp(y, y0 + r, y1 - r);
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

/// The pixels around a stroke from `a` to `b`, `width` pixels either side of it.
PixelBox TickBox(Vec2 a, Vec2 b, float width) {
    return BoxAround(std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width,
                     std::max(a.y, b.y) + width);
}

/// An arrow in a 128 px square pointing up (`up`) or down.
auto Arrow(bool up) {
    return [up](float x, float y) {
        // Mirroring y lets one set of numbers serve both directions: the tip at v = 100 is at y =
        // 100 pointing up and at y = 28 pointing down. The boxes GearFace passes must follow these
        // limits, or the arrow is cut off.
        const float v = up ? y : 128.0f - y;
        const bool stem = std::fabs(x - 64.0f) <= 12.0f && v >= 26.0f && v <= 70.0f;
        const float half = (100.0f - v) * 0.95f;
        const bool head = v >= 64.0f && v <= 100.0f && std::fabs(x - 64.0f) <= half;
        return stem || head;
    };
}

engine::SpritePtr GearFace(bool drive, bool dashboard) {
    // Painted from back to front: the rim, the face 6 px inside it, a faint shadow on the lower
    // half and the arrow on top.
    Canvas c(128, 128);
    const Vec4 face = drive ? Vec4(0.16f, 0.66f, 0.30f, 1.0f) : Vec4(0.93f, 0.50f, 0.12f, 1.0f);
    const Vec4 rim = dashboard ? Vec4(0.75f, 0.62f, 0.35f, 1.0f) : Vec4(1.0f, 1.0f, 1.0f, 0.9f);
    c.Fill(RoundedBox(2, 2, 126, 126, 26), rim, BoxAround(2, 2, 126, 126));
    c.Fill(RoundedBox(8, 8, 120, 120, 21), face, BoxAround(8, 8, 120, 120));
    c.Fill(RoundedBox(8, 8, 120, 64, 21), Vec4(0.0f, 0.0f, 0.0f, 0.12f), BoxAround(8, 8, 120, 64));
    c.Fill(Arrow(drive), Vec4(1.0f), drive ? BoxAround(26, 26, 102, 100) : BoxAround(26, 28, 102, 102));
    return c.Sprite();
}

}  // namespace

engine::SpritePtr LevelIcons::Drive(bool dashboard) {
    // Both layouts' faces are painted on the first call, whichever one was asked for.
    static engine::SpritePtr normal = GearFace(true, false), cab = GearFace(true, true);
    return dashboard ? cab : normal;
}

engine::SpritePtr LevelIcons::Reverse(bool dashboard) {
    static engine::SpritePtr normal = GearFace(false, false), cab = GearFace(false, true);
    return dashboard ? cab : normal;
}

engine::SpritePtr LevelIcons::SpeedDial() {
    static engine::SpritePtr dial = [] {
        const int w = 320, h = 176;
        Canvas c(w, h);
        // The centre lies 16 px above the bottom edge, and the rim's radius of 158 px ends at y =
        // 174, just inside the 176 px height. A change to r or cy must keep that fit.
        const float cx = w * 0.5f, cy = 16.0f, r = 150.0f;
        auto ring = [=](float r0, float r1) {
            return [=](float x, float y) {
                const float d = std::hypot(x - cx, y - cy);
                return y >= cy - 14.0f && d >= r0 && d <= r1;
            };
        };
        c.Fill(ring(0.0f, r + 8.0f), Vec4(0.97f, 0.97f, 0.98f, 0.95f), BoxAround(cx - r - 8, cy - 14, cx + r + 8, cy + r + 8));
        c.Fill(ring(0.0f, r), Vec4(0.08f, 0.11f, 0.16f, 0.92f), BoxAround(cx - r, cy - 14, cx + r, cy + r));
        // Red band above 150 (the overspeed mark).
        c.Fill(
            [=](float x, float y) {
                const float d = std::hypot(x - cx, y - cy);
                // Angles run anticlockwise from the right, so a speed s sits at 180 - s degrees
                // and 150 to 180 is the sector from 30 down to 0. The factors 0.866 and 0.5 in the
                // box are the cosine and sine of 30 degrees.
                const float a = std::atan2(y - cy, x - cx) * engine::kRadToDeg;
                return d >= r - 16.0f && d <= r - 4.0f && a >= 0.0f && a <= 30.0f;
            },
            Vec4(0.90f, 0.18f, 0.15f, 1.0f), BoxAround(cx + (r - 16.0f) * 0.866f, cy, cx + r - 4.0f, cy + (r - 4.0f) * 0.5f));
        for (int s = 0; s <= 180; s += 10) {
            const float a = (180.0f - s) * engine::kDegToRad;
            const float len = s % 30 == 0 ? 26.0f : 14.0f;
            const float width = s % 30 == 0 ? 3.2f : 1.8f;
            const Vec2 dir(std::cos(a), std::sin(a));
            c.Fill(
                [=](float x, float y) {
                    const Vec2 p(x - cx, y - cy);
                    const float along = glm::dot(p, dir);
                    // The cross product with a unit direction is the distance from the tick's
                    // centre line, so `width` is half the tick's thickness.
                    const float across = std::fabs(p.x * dir.y - p.y * dir.x);
                    return along >= r - 4.0f - len && along <= r - 4.0f && across <= width;
                },
                Vec4(1.0f), TickBox(Vec2(cx, cy) + dir * (r - 4.0f - len), Vec2(cx, cy) + dir * (r - 4.0f), width));
        }
        c.Fill([=](float x, float y) { return std::hypot(x - cx, y - cy) <= 14.0f; }, Vec4(0.85f, 0.2f, 0.15f, 1.0f),
               BoxAround(cx - 14, cy - 14, cx + 14, cy + 14));
        return c.Sprite();
    }();
    return dial;
}

}  // namespace game
