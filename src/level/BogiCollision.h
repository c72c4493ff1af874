#pragma once
// A coach of the player's train: touching an obstacle fails the level, once.
// Unlike the engine it does not mark the train as hit, turn the camera or brake.

#include "platform/core/Component.h"

namespace game {

class BogiCollision : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
