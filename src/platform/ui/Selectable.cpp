/*
 * Holds the press state that controls share, picks the tint from it and tests whether screen
 * points hit the control. A press sets the three flags, drags and the release test pointerInside_
 * again, and release, cancel and disabling clear pressed_. pressActive_ is decided once, at the
 * press, and survives release and cancel here, so it can still be read after these handlers have
 * run.
 */
#include "platform/ui/Selectable.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractableInHierarchy() const {
    if (!interactable_ || !IsActiveAndEnabled()) return false;
    for (const GameObject* g = &GetGameObject(); g != nullptr; g = g->Parent()) {
        const CanvasGroup* group = g->GetComponent<CanvasGroup>();
        // The walk starts at the control's own object, and a group that is itself disabled blocks
        // nothing.
        if (group != nullptr && group->Enabled() && !group->Interactable()) return false;
    }
    return true;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic_.Get()) return g;
    return GetGameObject().GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
    Graphic* g = TargetGraphic();
    if (g == nullptr) return;
    // Disabled wins over pressed, so a control switched off while held changes tint at once.
    if (!IsInteractableInHierarchy()) {
        g->SetTint(disabledTint_);
    } else if (pressed_ && pointerInside_) {
        g->SetTint(pressedTint_);
    } else {
        g->SetTint(normalTint_);
    }
}

UiRect Selectable::TouchArea(const UiSpace& space, float pixelsPerDp) {
    // Pixels per own unit: the space's scale (the square root of its area ratio).
    const float pixelsPerUnit = std::sqrt(std::abs(glm::determinant(space.toScreen)));
    // Written as a negation so that NaN is caught along with zero, before the division below.
    if (!(pixelsPerUnit > 0.0f)) return space.rect;
    // At 3 pixels per dp and 2 pixels per unit this is 48 * 3 / 2 = 72 units.
    const float least = kMinTouchDp * pixelsPerDp / pixelsPerUnit;
    return space.rect.GrownTo(least, least);
}

bool Selectable::ContainsScreenPoint(Vec2 screen) const {
    const std::optional<UiSpace> space = RectTransform::SpaceOf(GetGameObject());
    if (!space) return false;
    // ToLocal needs the inverse of toScreen, which a control scaled to zero does not have.
    if (!space->Invertible()) return false;
    const Screen* s = GetEngine().GetServices().Get<Screen>();
    return TouchArea(*space, s != nullptr ? s->PixelsPerDp() : 1.0f).Contains(space->ToLocal(screen));
}

Vec2 Selectable::ScreenCentre() const {
    const std::optional<UiSpace> space = RectTransform::SpaceOf(GetGameObject());
    return space ? space->ToScreen(space->rect.Center()) : Vec2(0.0f);
}

void Selectable::OnPointerDown(const PointerEvent& /*e*/) {
    pressed_ = true;
    pointerInside_ = true;
    pressActive_ = IsInteractableInHierarchy();
}

void Selectable::OnPointerDrag(const PointerEvent& e) { pointerInside_ = ContainsScreenPoint(e.position); }

void Selectable::OnPointerUp(const PointerEvent& e) {
    pointerInside_ = ContainsScreenPoint(e.position);
    pressed_ = false;
}

void Selectable::OnPointerCancel(const PointerEvent& /*e*/) {
    pressed_ = false;
    pointerInside_ = false;
}

void Selectable::OnDisable() {
    // Read before the flags are cleared. ReleaseHeld comes last, so its listeners find the control
    // already let go and a second disable does not fire it again.
    const bool held = pressActive_ && pressed_;
    pressed_ = false;
    pointerInside_ = false;
    pressActive_ = false;
    if (held && !IsDestroying() && !GetGameObject().IsDestroying()) ReleaseHeld();
}

}  // namespace engine
