/*
 * Projects a point of the target through the current camera to screen pixels, carries it into the
 * parent's local space and solves the element's layout equation for the anchored position that
 * puts its pivot there.
 */
#include "platform/ui/FollowWorldPoint.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void FollowWorldPoint::Place() {
    GameObject* thing = target.Get();
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    const GameObject* parent = GetGameObject().Parent();
    const Camera* camera = Camera::Current(GetEngine());
    const Screen* screen = GetEngine().GetServices().Get<Screen>();
    if (thing == nullptr || rect == nullptr || parent == nullptr || camera == nullptr || screen == nullptr) return;
    const Vec3 p = camera->WorldToScreenPoint(thing->GetTransform().TransformPoint(local),
                                              Vec2(static_cast<float>(screen->width), static_cast<float>(screen->height)));
    if (p.z <= 0.0f) return;
    const std::optional<UiSpace> space = RectTransform::SpaceOf(*parent);
    // ToLocal needs the inverse of the parent's transform, which does not exist when, say, a scale
    // is zero.
    if (!space || !space->Invertible()) return;
    // The pivot sits at the anchor's point of the parent's rectangle plus the
    // anchored position (and the transform's own offset): solve for the latter.
    const RectLayout& layout = rect->Layout();
    const UiRect& base = layout.bleed ? space->edges : space->rect;
    // Anchors 0 and 1 with pivot 0.5 give the middle of the parent's rectangle; when both anchors
    // are equal the pivot drops out.
    const Vec2 anchorRef = base.min + glm::mix(layout.anchorMin, layout.anchorMax, layout.pivot) * base.Size();
    const Vec2 at = space->ToLocal(Vec2(p.x, p.y));
    rect->SetAnchoredPosition(at - anchorRef - Vec2(GetTransform().LocalPosition()) + offset);
}

}  // namespace engine
