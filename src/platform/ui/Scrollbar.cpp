/*
 * Converts a value of 0–1 into the handle's anchors, and a screen point back into a value. Value
 * changes go through ApplyValue, which snaps, stores, moves the handle and then notifies. A press
 * fires the pressed event, then either records where the handle was grabbed or jumps to the
 * touched point; drags subtract that offset, and an up or a cancel ends the press.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"

namespace engine {

bool Scrollbar::IsVertical() const {
    return direction_ == ScrollbarDirection::BottomToTop || direction_ == ScrollbarDirection::TopToBottom;
}

float Scrollbar::Quantise(float value) const {
    float v = Clamp01(value);
    // With 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5. At least 2 steps are needed, or the
    // divisor would be 0.
    if (steps_ >= 2) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    return v;
}

void Scrollbar::ApplyValue(float value, bool notify) {
    const float v = Quantise(value);
    const bool changed = v != value_;
    value_ = v;
    UpdateHandle();
    // Comes last, so handlers find the new value and handle position in place, and no member is
    // used here after they return.
    if (changed && notify) valueChanged_.Invoke(value_);
}

void Scrollbar::SetValue(float value) { ApplyValue(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { ApplyValue(value, false); }

void Scrollbar::SetHandleSize(float size) {
    size_ = Clamp01(size);
    UpdateHandle();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps_ = steps < 2 ? 0 : steps;
    // Snaps the present value to the new steps, which can itself fire value-changed.
    ApplyValue(value_, true);
}

void Scrollbar::SetDirection(ScrollbarDirection direction) {
    direction_ = direction;
    UpdateHandle();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateHandle();
}

void Scrollbar::OnEnable() { UpdateHandle(); }

float Scrollbar::TrackFraction(float value) const {
    const bool reversed = direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom;
    return reversed ? 1.0f - value : value;
}

void Scrollbar::UpdateHandle() {
    RectTransform* handle = handle_.Get();
    if (handle == nullptr) return;
    const int axis = IsVertical() ? 1 : 0;
    Vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
    // The handle starts within the share it leaves free: left to right with size 0.2, value 0.5
    // gives anchors 0.4 to 0.6 and value 1 gives 0.8 to 1. The anchors across the track are kept.
    lo[axis] = TrackFraction(value_) * (1.0f - size_);
    hi[axis] = lo[axis] + size_;
    handle->SetAnchors(lo, hi);
}

std::optional<UiSpace> Scrollbar::TrackSpace() const {
    const RectTransform* handle = handle_.Get();
    if (handle != nullptr && handle->GetGameObject().Parent() != nullptr) {
        return RectTransform::SpaceOf(*handle->GetGameObject().Parent());
    }
    return RectTransform::SpaceOf(GetGameObject());
}

float Scrollbar::ValueAtScreenPoint(Vec2 screen, float grabOffset) const {
    const std::optional<UiSpace> track = TrackSpace();
    if (!track || !track->Invertible()) return value_;
    const int axis = IsVertical() ? 1 : 0;
    const float length = track->rect.Size()[axis];
    const float handleLength = length * size_;
    const float travel = length - handleLength;
    // A handle as long as the track cannot move, so the value stays and the division below is
    // avoided.
    if (travel <= 0.0f) return value_;
    const float p = track->ToLocal(screen)[axis] - grabOffset;
    // The handle's centre begins half a handle into the track: with length 100 and handle 20, a
    // point at 50 gives (50 - 10) / 80 = 0.5.
    const float t = Clamp01((p - track->rect.min[axis] - handleLength * 0.5f) / travel);
    return TrackFraction(t);  // the direction mapping is its own inverse
}

Vec2 Scrollbar::ScreenPointForValue(float value) const {
    const std::optional<UiSpace> track = TrackSpace();
    if (!track) return Vec2(0.0f);
    const int axis = IsVertical() ? 1 : 0;
    const float length = track->rect.Size()[axis];
    const float handleLength = length * size_;
    Vec2 local = track->rect.Center();
    local[axis] = track->rect.min[axis] + handleLength * 0.5f + TrackFraction(Clamp01(value)) * (length - handleLength);
    return track->ToScreen(local);
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!pressActive_) return;
    // Taken before the event, because members must not be read once a handler has destroyed this
    // object.
    const std::weak_ptr<char> alive = AliveToken();
    pressedEvent_.Invoke();
    if (alive.expired()) return;  // a press handler destroyed the scrollbar
    // Clears the offset of an earlier grab, so a press on the bare track drags by the handle's
    // centre.
    grabOffset_ = 0.0f;
    const std::optional<UiSpace> track = TrackSpace();
    RectTransform* handle = handle_.Get();
    const std::optional<UiSpace> handleSpace = handle != nullptr ? handle->Space() : std::nullopt;
    if (track && track->Invertible() && handleSpace && handleSpace->Invertible() &&
        handleSpace->rect.Contains(handleSpace->ToLocal(e.position))) {
        // Grabbed the handle: keep the finger where it took hold.
        const int axis = IsVertical() ? 1 : 0;
        // Both points are compared in track units, the unit ValueAtScreenPoint subtracts in; a
        // drag event at the same spot then gives the same value and the handle does not jump.
        const Vec2 centre = track->ToLocal(ScreenPointForValue(value_));
        grabOffset_ = track->ToLocal(e.position)[axis] - centre[axis];
        return;
    }
    SetValue(ValueAtScreenPoint(e.position));
}

void Scrollbar::OnPointerDrag(const PointerEvent& e) {
    Selectable::OnPointerDrag(e);
    // Checked on each drag, so a scrollbar made non-interactable during a press stops following
    // the finger.
    if (pressActive_ && IsInteractableInHierarchy()) SetValue(ValueAtScreenPoint(e.position, grabOffset_));
}

void Scrollbar::OnPointerUp(const PointerEvent& e) {
    // Read before the base handler runs, so the released event depends on the state the press had
    // until now.
    const bool wasActive = pressActive_ && pressed_;
    Selectable::OnPointerUp(e);
    pressActive_ = false;
    if (wasActive) releasedEvent_.Invoke();
}

void Scrollbar::OnPointerCancel(const PointerEvent& e) {
    const bool wasActive = pressActive_ && pressed_;
    Selectable::OnPointerCancel(e);
    pressActive_ = false;
    // A cancelled press fires released as well, so a lever that springs back on it does not stay
    // put.
    if (wasActive) releasedEvent_.Invoke();
}

}  // namespace engine
