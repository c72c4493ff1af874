#pragma once
// The rectangle of a UI element (see RectLayout for the rules). The element's
// own Transform adds to it: local x, y move the pivot, the rotation about z
// turns the element about its pivot (positive = anticlockwise on screen) and
// the local x, y scale scales it about its pivot; children follow.
//
// The layout is resolved from the canvas down whenever it is asked for, so a
// change of the screen size re-lays out every element on the next query or draw.

#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    RectTransform() = default;
    explicit RectTransform(const RectLayout& layout) : layout_(layout) {}

    const RectLayout& Layout() const { return layout_; }
    void SetLayout(const RectLayout& layout) { layout_ = layout; }
    Vec2 AnchorMin() const { return layout_.anchorMin; }
    Vec2 AnchorMax() const { return layout_.anchorMax; }
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
        layout_.anchorMin = anchorMin;
        layout_.anchorMax = anchorMax;
    }
    Vec2 Pivot() const { return layout_.pivot; }
    void SetPivot(Vec2 pivot) { layout_.pivot = pivot; }
    Vec2 AnchoredPosition() const { return layout_.anchoredPosition; }
    void SetAnchoredPosition(Vec2 position) { layout_.anchoredPosition = position; }
    Vec2 SizeDelta() const { return layout_.sizeDelta; }
    void SetSizeDelta(Vec2 size) { layout_.sizeDelta = size; }

    /// This element's space given its parent's space.
    UiSpace Resolve(const UiSpace& parent) const;

    /// The resolved space of this element, or nothing when it is not under a canvas.
    std::optional<UiSpace> Space() const;
    /// Axis-aligned screen rectangle in pixels (empty when not under a canvas).
    UiRect ScreenRect() const;
    /// Size in canvas units.
    Vec2 RectSize() const;
    /// The canvas this element is drawn by (the nearest one above it), or null.
    Canvas* GetCanvas() const;

    /// The space that the children of `object` are laid out in: the canvas space
    /// for a canvas object, the element's own space for an element, the parent's
    /// for any other object. Nothing when no canvas is above.
    static std::optional<UiSpace> SpaceOf(const GameObject& object);

private:
    RectLayout layout_;
};

}  // namespace engine
