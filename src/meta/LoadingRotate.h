#pragma once
// The loading screen's spinner: turns its own widget clockwise about its local
// Z axis at 100° per second of game time.

#include "platform/core/Component.h"

namespace game {

class LoadingRotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = -100.0f;

    void Update() override;
};

}  // namespace game
