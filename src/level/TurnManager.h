#pragma once
// A junction's trigger volume: while the player's engine is inside it, a turn
// choice that matches the junction's branch swaps the rails onto the branch.
// Nothing switches back.

#include "platform/core/Component.h"

namespace game {

class TrackChanger;

/// The turn choice that takes a junction's diverging branch.
enum class turnmode { NONE = 0, LEFT = 1, RIGHT = 2 };

class TurnManager : public engine::Component {
public:
    /// True while the engine (tag "Engine") is inside this volume.
    bool isActive = false;
    /// The choice that takes this junction's branch (scene data); NONE never diverges.
    turnmode _turn = turnmode::NONE;
    /// The rails this junction operates (scene data).
    TrackChanger* _trackChanger = nullptr;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// Compares the driver's choice with the branch, every frame the engine is inside.
    void Update() override;
};

}  // namespace game
