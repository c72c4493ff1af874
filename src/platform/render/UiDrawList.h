#pragma once
// What the UI hands the renderer each frame: coloured, textured quads in screen
// pixels, drawn in order on top of the 3D view.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace engine {

struct UiQuad {
    /// Screen rectangle in pixels: x, y of the bottom-left corner (origin at the
    /// screen's bottom-left), width, height.
    Vec4 rect{0.0f};
    /// Texture coordinates u0, v0, u1, v1 (v = 0 at the texture's top row).
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    /// Colour multiplied with the texture (linear 0–1, alpha included).
    Vec4 colour{1.0f};
    /// Null: plain colour.
    TexturePtr texture;
    /// Optional rotation in degrees about the rect's pivot (0–1 within the rect),
    /// for needles and dials.
    float rotationDegrees = 0.0f;
    Vec2 pivot{0.5f, 0.5f};
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};

}  // namespace engine
