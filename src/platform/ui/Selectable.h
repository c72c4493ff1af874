#pragma once
// Base of the controls (Button, Scrollbar, Toggle). The UI system hands a control
// the touches that begin on it: a press, drags while the finger moves (wherever
// it goes), then a release or a cancel. A control's touch area is its rectangle
// grown to at least kMinTouchDp density-independent pixels each way on screen.
//
// The control tints its target graphic: normal, pressed (while the pressing
// finger is over it) or disabled.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    /// Screen pixels, origin bottom-left.
    Vec2 position{0.0f};
    /// Where the pointer went down.
    Vec2 pressPosition{0.0f};
};

class Selectable : public Component {
public:
    /// Smallest touch area each way, in density-independent pixels (a finger).
    static constexpr float kMinTouchDp = 48.0f;
    /// The touch area of a control resolved to `space` (its own units) on a screen
    /// of `pixelsPerDp`: its rectangle grown to kMinTouchDp on screen each way.
    static UiRect TouchArea(const UiSpace& space, float pixelsPerDp);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Interactable, active and enabled, and under no CanvasGroup that turns interaction off.
    bool IsInteractableInHierarchy() const;

    /// The graphic that is tinted (the Graphic on this object unless set).
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    void SetTintColours(Vec4 normal, Vec4 pressed, Vec4 disabled) {
        normalTint_ = normal;
        pressedTint_ = pressed;
        disabledTint_ = disabled;
    }
    /// Applies the tint of the current state to the target graphic (the UI system calls it before drawing).
    void RefreshTint();

    bool IsPressed() const { return pressed_; }
    /// True when the screen point lies in this control's touch area.
    bool ContainsScreenPoint(Vec2 screen) const;
    /// Centre of the control's rectangle on screen (where a finger would press it).
    Vec2 ScreenCentre() const;

    // Called by the UI system for the pointer that pressed this control.
    virtual void OnPointerDown(const PointerEvent& e);
    virtual void OnPointerDrag(const PointerEvent& e);
    virtual void OnPointerUp(const PointerEvent& e);
    virtual void OnPointerCancel(const PointerEvent& e);

    /// A control that goes away while held (it or a parent deactivated or
    /// disabled) lets go as if its finger had lifted off it: the release fires
    /// (ReleaseHeld), the click does not. Not while it is being destroyed.
    void OnDisable() override;

protected:
    /// Fires the control's released event for a press that ended without its finger.
    virtual void ReleaseHeld() {}

    bool pressed_ = false;
    bool pointerInside_ = false;
    /// The press started while the control was interactable (its events fire).
    bool pressActive_ = false;

private:
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    Vec4 normalTint_{1.0f};
    Vec4 pressedTint_{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledTint_{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace engine
