/*
 * Turns layouts into coordinate spaces. SpaceOf climbs from an object to the nearest canvas, and
 * on the way back down each element's Resolve builds its space from its parent's, while an object
 * without a layout passes its parent's space through. If the climb ends without a canvas, the
 * empty result travels back unchanged and the queries fall back to defaults.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

Mat3 Translation(Vec2 t) { return Mat3(1, 0, 0, 0, 1, 0, t.x, t.y, 1); }

/// Anticlockwise turn (degrees) of the local x axis about z.
float ZTurnRadians(const Quat& q) {
    const Vec3 x = q * Vec3(1.0f, 0.0f, 0.0f);
    // A turn that points the x axis straight along z leaves no direction in the plane to measure.
    if (std::abs(x.x) < 1e-9f && std::abs(x.y) < 1e-9f) return 0.0f;
    return std::atan2(x.y, x.x);
}

}  // namespace

UiSpace RectTransform::Resolve(const UiSpace& parent) const {
    const UiRect& base = layout_.bleed ? parent.edges : parent.rect;
    const Vec2 parentSize = base.Size();
    // Anchors 0 and 1 in a parent 400 wide with a sizeDelta of -20 give 400 - 20 = 380.
    const Vec2 size = (layout_.anchorMax - layout_.anchorMin) * parentSize + layout_.sizeDelta;
    const Vec2 anchorRef = base.min + glm::mix(layout_.anchorMin, layout_.anchorMax, layout_.pivot) * parentSize;

    const Transform& t = GetTransform();
    const Vec2 pivotPos = anchorRef + layout_.anchoredPosition + Vec2(t.LocalPosition());
    const float turn = ZTurnRadians(t.LocalRotation());
    const float c = std::cos(turn), s = std::sin(turn);
    const Vec2 scale(t.LocalScale());
    // Columns come first in glm: each is a turned axis times its own scale, so scaling happens
    // before the turn.
    const Mat3 rotScale(c * scale.x, s * scale.x, 0.0f, -s * scale.y, c * scale.y, 0.0f, 0.0f, 0.0f, 1.0f);

    UiSpace out;
    out.toScreen = parent.toScreen * Translation(pivotPos) * rotScale;
    // The pivot is the origin of the element's own space, which is why turn and scale act about
    // it. A width of 100 with pivot 0.5 runs from -50 to 50.
    out.rect = UiRect{-layout_.pivot * size, (Vec2(1.0f) - layout_.pivot) * size};
    // A group that fills its parent exactly reaches as far as its parent does, so
    // a shade or a backdrop in it may still bleed to the screen's edges.
    const bool fills = layout_.anchorMin == Vec2(0.0f) && layout_.anchorMax == Vec2(1.0f) && layout_.sizeDelta == Vec2(0.0f) &&
                       layout_.anchoredPosition == Vec2(0.0f) && !layout_.bleed && t.LocalPosition() == Vec3(0.0f) &&
                       scale == Vec2(1.0f) && turn == 0.0f;
    // Subtracting pivotPos alone is enough to bring the parent's edges into this space because
    // fills has ruled out turn and scale.
    out.edges = fills ? UiRect{parent.edges.min - pivotPos, parent.edges.max - pivotPos} : out.rect;
    return out;
}

std::optional<UiSpace> RectTransform::SpaceOf(const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->Space();
    const GameObject* parent = object.Parent();
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        if (parent == nullptr) return std::nullopt;
        const std::optional<UiSpace> parentSpace = SpaceOf(*parent);
        if (!parentSpace) return std::nullopt;
        return rt->Resolve(*parentSpace);
    }
    if (parent == nullptr) return std::nullopt;
    return SpaceOf(*parent);
}

std::optional<UiSpace> RectTransform::Space() const { return SpaceOf(GetGameObject()); }

UiRect RectTransform::ScreenRect() const {
    const std::optional<UiSpace> space = Space();
    return space ? space->ScreenBounds() : UiRect{};
}

Vec2 RectTransform::RectSize() const {
    const std::optional<UiSpace> space = Space();
    // Without a canvas there is no parent size, so the anchors' share of it is left out.
    return space ? space->rect.Size() : layout_.sizeDelta;
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

}  // namespace engine
