#pragma once
// What the run-long game manager needs of an open garage, without depending on
// the garage's code: the garage's controller component implements this
// interface, and the game manager finds it among the components of the loaded
// scenes (active objects only).

namespace engine {
class GameObject;
}

namespace game {

class GarageLink {
public:
    virtual ~GarageLink() = default;

    /// Refreshes the garage's display from the ownership record and the balance
    /// (called right after an ownership change).
    virtual void ResetData() = 0;
    /// The not-enough-coins panel that a failed coin purchase slides in and out,
    /// or null when the garage has none.
    virtual engine::GameObject* NotEnoughCoinsPanel() const = 0;
};

}  // namespace game
