/*
 * Paints round-ended strokes into a buffer of four bytes per pixel: Stroke measures how much of a
 * pixel the shape covers, and Blend mixes the colour in by that share.
 */
#include "scenes/menu/PictureCanvas.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec2;

PictureCanvas::PictureCanvas(int width, int height)
    : w_(width), h_(height), pixels_(static_cast<size_t>(width * height) * 4, 0) {}

void PictureCanvas::Stroke(Vec2 a, Vec2 b, float radius, Rgba c) {
    // Visits only the box around the stroke, cut to the picture, so Blend never gets a pixel
    // outside the buffer.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - radius - 1)));
    const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + radius + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - radius - 1)));
    const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + radius + 1)));
    const Vec2 ab = b - a;
    // A disc has equal ends; the floor avoids dividing by zero.
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
            const float d = glm::length(p - (a + ab * t));
            // Fades over one pixel at the edge: with radius 9, distance 8.5 gives 1, 9 gives 0.5
            // and 9.5 gives 0.
            Blend(x, y, c, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
        }
    }
}

void PictureCanvas::Blend(int x, int y, Rgba c, float coverage) {
    if (coverage <= 0.0f) return;
    std::uint8_t* p = &pixels_[static_cast<size_t>(y * w_ + x) * 4];
    const float a = coverage * static_cast<float>(c.a) / 255.0f;
    const float under = static_cast<float>(p[3]) / 255.0f;
    const float out = a + under * (1.0f - a);
    auto mix = [&](std::uint8_t src, std::uint8_t dst) {
        if (out <= 0.0f) return std::uint8_t{0};
        // Colours are stored unmultiplied by alpha, so the weighted sum is divided by the
        // resulting alpha.
        const float v = (static_cast<float>(src) * a + static_cast<float>(dst) * under * (1.0f - a)) / out;
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::clamp(out * 255.0f, 0.0f, 255.0f));
}

}  // namespace game
