#pragma once
// The player's ghost setting on the settings card: ON shows the ghost of each
// driving level's fastest run in later attempts, OFF hides it (kept in the
// save, DrivingRecords::GhostShown). The button of the setting in force shows
// green, the other slate.

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class GhostSettings : public engine::Component {
public:
    /// The buttons ON and OFF, in that order.
    std::array<engine::Ref<engine::Button>, 2> buttons;

    /// Listens to the buttons and shows the stored setting.
    void Start() override;

private:
    void Show();
};

}  // namespace game
