#pragma once
// A track-side signal with a red and a green lamp. It shows red from the start
// and green once crossing traffic has passed its enabler. The game's rules never
// read it; drivers (the player, the autopilot) do.

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class SignalManager : public engine::Component {
public:
    engine::GameObject* Red = nullptr;    ///< shows the red lamp (scene data)
    engine::GameObject* Green = nullptr;  ///< shows the green lamp (scene data)

    /// Activates Red, then deactivates Green.
    void ShowRed();
    /// Deactivates Red, then activates Green.
    void ShowGreen();

    /// True while the red lamp is shown.
    bool IsRed() const;

    void Awake() override { ShowRed(); }
};

}  // namespace game
