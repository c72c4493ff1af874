#pragma once
// Shows the driver's choice for the next junction (TrainController::turnVal):
// the chosen turn button ("TurnLeftBtn", "TurnNoneBtn", "TurnRightBtn") is lit
// until another choice is made, the points lever ("TurnLever") stands at the
// choice (left end, centre, right end) whenever no finger holds it, and every
// points indicator beside the line turns its arrow to the choice (up: straight
// on, tilted left or right): one choice, shown the same everywhere, whichever
// control made it. Runs after all per-frame updates, so a choice made this
// frame shows this frame.

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Scrollbar;
class Transform;
}  // namespace engine

namespace game {

class TrainController;

class TurnChoice : public engine::Component {
public:
    /// Degrees the indicator's arrow leans for a left or right choice.
    static constexpr float kArrowLean = 45.0f;

    /// The driver's controls whose choice it shows; set by the level builder.
    engine::Ref<TrainController> controller;
    /// The turn buttons' faces: left, straight on, right.
    std::array<engine::Image*, 3> buttons{};
    engine::Vec4 chosen{0.95f, 0.62f, 0.10f, 1.0f};
    engine::Vec4 other{0.22f, 0.28f, 0.36f, 1.0f};
    /// The arrows of the points indicators (turned about their local z).
    std::vector<engine::Transform*> arrows;
    /// The points lever (optional): brought to the choice while no finger holds it.
    engine::Scrollbar* lever = nullptr;

    /// The lever's value that shows `choice` (−1, 0, +1): 0, 0.5 or 1.
    static float LeverPlace(int choice) { return 0.5f + 0.5f * static_cast<float>(choice); }

    /// −1, 0 or +1 as last shown.
    int Shown() const { return shown_; }

    void LateUpdate() override;

private:
    int shown_ = 2;  ///< nothing shown yet
};

}  // namespace game
