/*
 * Turns a scrollbar's value into a choice of -1, 0 or +1, writes it to the train controller's
 * turnVal and tilts a picture to match. ResetPointer and HoldChoice do not set the choice
 * themselves when they move the lever: they change the scrollbar's value, and the choice follows
 * through the value-changed event that scene data binds to HandleInput.
 */
#include "level/InputAxisScrollbar.h"

#include <cmath>
#include <utility>

#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace game {

namespace {

/// The lever picture's tilt: the quaternion (0, 0, z, 90) brought to unit length.
engine::Quat LeverTilt(float z) {
    // For z = 45 the length is about 100.6, giving z 0.447 and w 0.894: a turn of 2·atan(45/90),
    // about 53.13 degrees rather than 45.
    const float w = 90.0f;
    const float length = std::sqrt(w * w + z * z);
    return engine::Quat(w / length, 0.0f, 0.0f, z / length);
}

}  // namespace

void InputAxisScrollbar::HandleInput(float value) {
    std::int32_t choice = 0;
    float tiltZ = 0.0f;
    // There is no dead zone: 0.51 already chooses right, and just the exact centre means straight
    // on.
    if (value > kCentre) {
        choice = 1;
        tiltZ = -45.0f;
    } else if (value < kCentre) {
        choice = -1;
        tiltZ = 45.0f;
    }
    // Without a controller the choice is dropped, but the picture still tilts.
    if (TrainController* controls = TrainController::instance.Get()) controls->turnVal = choice;
    if (TurnLiver != nullptr) TurnLiver->GetTransform().SetRotation(LeverTilt(tiltZ));
}

void InputAxisScrollbar::ResetPointer() {
    if (auto* lever = GetGameObject().GetComponent<engine::Scrollbar>()) {
        lever->SetValue(kCentre);
    } else {
        engine::LogWarning("InputAxisScrollbar on '" + Name() + "' has no scrollbar to reset");
    }
}

void InputAxisScrollbar::HoldChoice() {
    auto* lever = GetGameObject().GetComponent<engine::Scrollbar>();
    if (lever == nullptr) return;
    const float v = lever->Value();
    // Exactly a third or two thirds still counts as the centre. A lever let go at 0.2 settles at
    // 0, at 0.6 on 0.5 and at 0.7 at 1.
    const float place = v < 1.0f / 3.0f ? 0.0f : (v > 2.0f / 3.0f ? 1.0f : kCentre);
    // Settling exactly where it lies still says so, so the choice follows the place.
    if (place == v) {
        HandleInput(v);
    } else {
        lever->SetValue(place);
    }
}

void InputAxisScrollbar::OnPointerUp(const engine::PointerEvent& /*event*/) { ResetPointer(); }

const engine::OperationTable* InputAxisScrollbar::Operations() const {
    // Built on the first call and shared by all levers.
    static const engine::OperationTable table = std::move(engine::OperationTable::For<InputAxisScrollbar>()
                                                    .Add("HandleInput", &InputAxisScrollbar::HandleInput)
                                                    .Add("ResetPointer", &InputAxisScrollbar::ResetPointer)
                                                    .Add("OnPointerUp", &InputAxisScrollbar::OnPointerUpOperation)
                                                    .Add("HoldChoice", &InputAxisScrollbar::HoldChoice)).Build();
    return &table;
}

}  // namespace game
