#pragma once
// Rectangles and 2D spaces of the UI. A UiSpace is the frame of one element: its
// rectangle in its own units (origin at its pivot) and the affine map from those
// units to screen pixels (origin at the screen's bottom-left corner, y up).

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace engine {

using Mat3 = glm::mat3;

struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    static UiRect FromPositionSize(Vec2 position, Vec2 size) { return UiRect{position, position + size}; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    /// Point at (0–1, 0–1) of the rectangle: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 PointAt(Vec2 normalized) const { return min + normalized * Size(); }
    /// Inclusive of the edges.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// The same rectangle, grown about its centre to at least minWidth × minHeight.
    UiRect GrownTo(float minWidth, float minHeight) const {
        UiRect r = *this;
        const float dw = std::max(0.0f, minWidth - Width()) * 0.5f;
        const float dh = std::max(0.0f, minHeight - Height()) * 0.5f;
        r.min -= Vec2(dw, dh);
        r.max += Vec2(dw, dh);
        return r;
    }
    bool operator==(const UiRect& o) const { return min == o.min && max == o.max; }
};

struct UiSpace {
    /// Own units (relative to the pivot) → screen pixels.
    Mat3 toScreen{1.0f};
    /// The element's rectangle in its own units.
    UiRect rect;
    /// The rectangle out to the screen's edges, in the same units: a canvas lays
    /// its children out in the screen's safe area (`rect`), and an element that
    /// bleeds (a full-screen shade or backdrop) reaches past it to the edges.
    /// Equal to `rect` for every space but a canvas's.
    UiRect edges;

    Vec2 ToScreen(Vec2 local) const { return Vec2(toScreen * Vec3(local, 1.0f)); }
    /// False for a space squashed to nothing (a zero scale): it has no inside.
    bool Invertible() const { return std::abs(glm::determinant(toScreen)) > 1e-12f; }
    Vec2 ToLocal(Vec2 screen) const { return Vec2(glm::inverse(toScreen) * Vec3(screen, 1.0f)); }
    /// Axis-aligned bounds of the rectangle on screen.
    UiRect ScreenBounds() const {
        const Vec2 a = ToScreen(rect.min), b = ToScreen(Vec2(rect.max.x, rect.min.y));
        const Vec2 c = ToScreen(rect.max), d = ToScreen(Vec2(rect.min.x, rect.max.y));
        return UiRect{glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
    }
};

}  // namespace engine
