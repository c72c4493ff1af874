/*
 * Flips a boolean on a completed tap and shows the checkmark to match. Taps go through SetIsOn, so
 * they raise the same event as a call from code.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // The state and checkmark are updated before the event, so listeners see the new value in
    // both.
    UpdateCheckmark();
    valueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateCheckmark();
}

void Toggle::SetCheckmark(Graphic* graphic) {
    checkmark_ = graphic;
    UpdateCheckmark();
}

void Toggle::SetSprite(SpritePtr sprite) {
    auto* image = dynamic_cast<Image*>(TargetGraphic());
    if (image == nullptr) {
        LogWarning("Toggle '" + Name() + "': no image to give the picture to");
        return;
    }
    image->SetSprite(std::move(sprite));
}

void Toggle::OnEnable() { UpdateCheckmark(); }

void Toggle::UpdateCheckmark() {
    if (Graphic* g = checkmark_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerUp(const PointerEvent& e) {
    // Must be read before the base call, which clears pressed_.
    const bool wasActive = pressActive_ && pressed_;
    Selectable::OnPointerUp(e);
    pressActive_ = false;
    if (wasActive && pointerInside_ && IsInteractableInHierarchy()) SetIsOn(!isOn_);
}

}  // namespace engine
