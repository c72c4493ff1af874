#pragma once
// An on/off switch. A tap (press and release inside) flips it; the changed
// event fires on every change (also from SetIsOn). Its picture can be swapped
// (SetSprite changes the target image's sprite) and an optional checkmark
// graphic is shown only while it is on.

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable {
public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    UiEvent<bool>& OnValueChanged() { return valueChanged_; }

    Graphic* Checkmark() const { return checkmark_.Get(); }
    void SetCheckmark(Graphic* graphic);
    /// Gives the target graphic (an Image) another picture; logged and ignored when it has none.
    void SetSprite(SpritePtr sprite);

    void OnEnable() override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    void UpdateCheckmark();

    bool isOn_ = false;
    Ref<Graphic> checkmark_;
    UiEvent<bool> valueChanged_;
};

}  // namespace engine
