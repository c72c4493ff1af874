#pragma once
// A lever or scroll bar: a handle that slides along a track, value 0–1.
// Pressing on the handle grabs it where the finger is; pressing elsewhere on the
// track moves the handle's centre under the finger. Dragging then follows the
// finger. The value-changed event fires on every change (also from SetValue);
// pressed and released fire like a button's (a lever that springs back listens
// to released).
//
// The handle is a child element whose anchors along the track are set by the
// scrollbar; the track is the handle's parent element (the scrollbar's own
// rectangle when the handle is a direct child).

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
public:
    float Value() const { return value_; }
    /// Clamps to 0–1 (and to the steps, if any); fires value-changed when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// Length of the handle as a share of the track (0–1).
    float HandleSize() const { return size_; }
    void SetHandleSize(float size);
    /// 0: continuous; n ≥ 2: the value snaps to n evenly spaced positions.
    int NumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);
    ScrollbarDirection Direction() const { return direction_; }
    void SetDirection(ScrollbarDirection direction);
    bool IsVertical() const;

    RectTransform* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* handle);

    UiEvent<float>& OnValueChanged() { return valueChanged_; }
    UiEvent<>& OnPressed() { return pressedEvent_; }
    UiEvent<>& OnReleased() { return releasedEvent_; }

    /// The value whose handle centre lies under a screen point (`grabOffset`
    /// along the track, in track units, is subtracted first).
    float ValueAtScreenPoint(Vec2 screen, float grabOffset = 0.0f) const;
    /// Screen point of the handle's centre at `value`.
    Vec2 ScreenPointForValue(float value) const;

    void OnEnable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel(const PointerEvent& e) override;

protected:
    void ReleaseHeld() override { releasedEvent_.Invoke(); }

private:
    float Quantise(float value) const;
    std::optional<UiSpace> TrackSpace() const;
    /// Position of the value along the track from its start (0–1), direction applied.
    float TrackFraction(float value) const;
    void UpdateHandle();
    void ApplyValue(float value, bool notify);

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
    Ref<RectTransform> handle_;
    float grabOffset_ = 0.0f;
    UiEvent<float> valueChanged_;
    UiEvent<> pressedEvent_;
    UiEvent<> releasedEvent_;
};

}  // namespace engine
