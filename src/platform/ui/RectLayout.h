#pragma once
// Where a UI element sits in its parent's rectangle, in canvas units:
//   size            = (anchorMax − anchorMin) × parent size + sizeDelta
//   pivot position  = parent point at lerp(anchorMin, anchorMax, pivot)
//                     + anchoredPosition + the object's Transform local x, y
// With anchorMin = anchorMax the element keeps its size and follows that point
// of the parent (a corner, an edge, the centre); with different anchors it
// stretches with the parent.

#include "platform/core/Math.h"

namespace engine {

struct RectLayout {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    /// Laid out against the screen's edges instead of the safe area, when the
    /// parent is a canvas or a group that fills it (shades and backdrops; never a control).
    bool bleed = false;

    /// A fixed-size element whose pivot sits at `position` from parent point
    /// `anchor`; the pivot defaults to the anchor (a top-left anchored element
    /// grows down and right from its offset).
    static RectLayout Anchored(Vec2 anchor, Vec2 position, Vec2 size) { return Anchored(anchor, position, size, anchor); }
    static RectLayout Anchored(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
        RectLayout l;
        l.anchorMin = l.anchorMax = anchor;
        l.pivot = pivot;
        l.anchoredPosition = position;
        l.sizeDelta = size;
        return l;
    }
    /// Fills the parent, less `inset` units on every side.
    static RectLayout Fill(float inset = 0.0f) { return Stretch(Vec2(0.0f), Vec2(1.0f), inset, inset, inset, inset); }
    /// Fills a canvas out to the screen's edges, past its safe area (a shade or a backdrop).
    static RectLayout FillScreen() {
        RectLayout l = Fill();
        l.bleed = true;
        return l;
    }
    /// The same layout, reaching past the safe area to the screen's edges.
    RectLayout Bleeding() const {
        RectLayout l = *this;
        l.bleed = true;
        return l;
    }
    /// Stretches between two anchors with the given insets from them.
    static RectLayout Stretch(Vec2 anchorMin, Vec2 anchorMax, float left, float bottom, float right, float top) {
        RectLayout l;
        l.anchorMin = anchorMin;
        l.anchorMax = anchorMax;
        l.pivot = Vec2(0.5f);
        l.sizeDelta = Vec2(-(left + right), -(bottom + top));
        l.anchoredPosition = Vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
        return l;
    }
};

namespace Anchor {
inline constexpr Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f};
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kRight{1.0f, 0.5f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
}  // namespace Anchor

}  // namespace engine
