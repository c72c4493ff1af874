#pragma once
// A driving level stands still while the phone is held upright: the "turn your
// phone" card covers the controls then, so the level freezes (time scale 0)
// as it does in the background, and goes on by itself once the phone is
// turned back, unless the player had paused it already or it is over.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class TrainController;

class PortraitPause : public engine::Component {
public:
    /// The level's controls (a pause card shown leaves the level to the player); set by the level builder.
    engine::Ref<TrainController> controller;

    /// True while this component holds the level frozen.
    bool Holds() const { return holding_; }

    void Update() override;
    void OnDisable() override;

private:
    bool holding_ = false;
};

}  // namespace game
