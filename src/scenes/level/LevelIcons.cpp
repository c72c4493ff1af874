#include "scenes/level/LevelIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/Texture.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

/// Coverage of a pixel by a shape, sampled 4×4 times; `inside(x, y)` in pixel units with y up.
float Coverage(int px, int py, const std::function<bool(float, float)>& inside) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) hits += inside(px + (sx + 0.5f) / 4.0f, py + (sy + 0.5f) / 4.0f) ? 1 : 0;
    }
    return hits / 16.0f;
}

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), rgba_(static_cast<size_t>(w * h) * 4, 0) {}

    /// Paints `colour` over every pixel inside the shape (y up).
    void Fill(const std::function<bool(float, float)>& inside, Vec4 colour) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const float a = Coverage(x, y, inside) * colour.a;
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
    engine::SpritePtr Sprite() const {
        auto texture = std::make_shared<engine::Texture>(w_, h_, rgba_);
        return engine::Sprite::FromTexture(texture);
    }

private:
    int w_, h_;
    std::vector<std::uint8_t> rgba_;
};

std::function<bool(float, float)> RoundedBox(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        const float cx = std::clamp(x, x0 + r, x1 - r);
        const float cy = std::clamp(y, y0 + r, y1 - r);
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

/// An arrow in a 128 px square pointing up (`up`) or down.
std::function<bool(float, float)> Arrow(bool up) {
    return [up](float x, float y) {
        const float v = up ? y : 128.0f - y;
        const bool stem = std::fabs(x - 64.0f) <= 12.0f && v >= 26.0f && v <= 70.0f;
        const float half = (100.0f - v) * 0.95f;
        const bool head = v >= 64.0f && v <= 100.0f && std::fabs(x - 64.0f) <= half;
        return stem || head;
    };
}

engine::SpritePtr GearFace(bool drive, bool dashboard) {
    Canvas c(128, 128);
    const Vec4 face = drive ? Vec4(0.16f, 0.66f, 0.30f, 1.0f) : Vec4(0.93f, 0.50f, 0.12f, 1.0f);
    const Vec4 rim = dashboard ? Vec4(0.75f, 0.62f, 0.35f, 1.0f) : Vec4(1.0f, 1.0f, 1.0f, 0.9f);
    c.Fill(RoundedBox(2, 2, 126, 126, 26), rim);
    c.Fill(RoundedBox(8, 8, 120, 120, 21), face);
    c.Fill(RoundedBox(8, 8, 120, 64, 21), Vec4(0.0f, 0.0f, 0.0f, 0.12f));
    c.Fill(Arrow(drive), Vec4(1.0f));
    return c.Sprite();
}

}  // namespace

engine::SpritePtr LevelIcons::Drive(bool dashboard) {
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
        const float cx = w * 0.5f, cy = 16.0f, r = 150.0f;
        auto ring = [=](float r0, float r1) {
            return [=](float x, float y) {
                const float d = std::hypot(x - cx, y - cy);
                return y >= cy - 14.0f && d >= r0 && d <= r1;
            };
        };
        c.Fill(ring(0.0f, r + 8.0f), Vec4(0.97f, 0.97f, 0.98f, 0.95f));
        c.Fill(ring(0.0f, r), Vec4(0.08f, 0.11f, 0.16f, 0.92f));
        // Red band above 150 (the overspeed mark).
        c.Fill(
            [=](float x, float y) {
                const float d = std::hypot(x - cx, y - cy);
                const float a = std::atan2(y - cy, x - cx) * engine::kRadToDeg;
                return d >= r - 16.0f && d <= r - 4.0f && a >= 0.0f && a <= 30.0f;
            },
            Vec4(0.90f, 0.18f, 0.15f, 1.0f));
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
                    return along >= r - 4.0f - len && along <= r - 4.0f && across <= width;
                },
                Vec4(1.0f));
        }
        c.Fill([=](float x, float y) { return std::hypot(x - cx, y - cy) <= 14.0f; }, Vec4(0.85f, 0.2f, 0.15f, 1.0f));
        return c.Sprite();
    }();
    return dial;
}

}  // namespace game
