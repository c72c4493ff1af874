#pragma once
// Keeps the trackside camera effect out of the driver's way: it never shows
// while the train must brake for something (a red signal, the stop at the end
// station, a buffer stop ahead: each `dangers` entry says whether that is so
// now), and when it ends, by its own trigger or here, the view the player
// chose comes back (the cab view the effect left, or the one chosen meanwhile).
//
// Runs after all per-frame updates, so an effect switched on this frame by the
// train's trigger is switched off again before anything is drawn.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class TrainController;

class CameraEffectGuard : public engine::Component {
public:
    /// The level's controls, whose camera view it puts back; set by the level builder.
    engine::Ref<TrainController> controller;
    /// The effect (LevelManager::CameraEffect); scene data.
    engine::GameObject* effect = nullptr;
    /// Each returns true while the train must brake for what it watches.
    std::vector<std::function<bool()>> dangers;

    bool DangerNear() const;

    void LateUpdate() override;

private:
    /// The view the player chose, as TrainController::camCount counts it.
    int chosenView_ = 0;
    /// The view when the effect began (a change while it runs is the player's).
    int viewAtStart_ = 0;
    bool effectWasOn_ = false;
};

}  // namespace game
