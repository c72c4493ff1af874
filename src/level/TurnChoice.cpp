/*
 * Reduces turnVal to its sign each frame and mirrors it on the controls. The lever is corrected on
 * any frame it is not pressed, while buttons and arrows change only with the choice.
 */
#include "level/TurnChoice.h"

#include "level/TrainController.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

namespace game {

using engine::Vec3;

void TurnChoice::LateUpdate() {
    const TrainController* controls = controller.Get();
    if (controls == nullptr) return;
    const int choice = controls->turnVal < 0 ? -1 : (controls->turnVal > 0 ? 1 : 0);
    if (lever != nullptr && !lever->IsPressed() && lever->Value() != LeverPlace(choice)) lever->SetValue(LeverPlace(choice));
    // shown_ starts at 2, which no choice equals, so the first pass always paints.
    if (choice == shown_) return;
    shown_ = choice;
    for (int i = 0; i < 3; ++i) {
        if (buttons[static_cast<size_t>(i)] != nullptr) buttons[static_cast<size_t>(i)]->SetColour(i - 1 == choice ? chosen : other);
    }
    for (engine::Transform* arrow : arrows) {
        if (arrow != nullptr) arrow->SetLocalEulerAngles(Vec3(0.0f, 0.0f, -kArrowLean * static_cast<float>(choice)));
    }
}

}  // namespace game
