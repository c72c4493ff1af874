#pragma once
// A small picture painted by code: round-ended strokes and discs, anti-aliased
// by coverage and blended over what is already there (transparent at first).

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace game {

struct Rgba {
    std::uint8_t r, g, b, a;
};

class PictureCanvas {
public:
    PictureCanvas(int width, int height);

    /// A stroke from `a` to `b` (pixels, rows from the top), `radius` pixels wide each side.
    void Stroke(engine::Vec2 a, engine::Vec2 b, float radius, Rgba colour);
    void Disc(engine::Vec2 centre, float radius, Rgba colour) { Stroke(centre, centre, radius, colour); }

    /// The RGBA pixels (the canvas is empty afterwards).
    std::vector<std::uint8_t> Take() { return std::move(pixels_); }

private:
    void Blend(int x, int y, Rgba colour, float coverage);

    int w_;
    int h_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace game
