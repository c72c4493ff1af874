#pragma once
// The garage's turntable: turns its object about the vertical axis at a steady
// rate, in game time (it stands still while the game is frozen).

#include "platform/core/Component.h"

namespace game {

class CenterBaseRotation : public engine::Component {
public:
    /// Degrees per second about the local vertical axis; the scene may set another value.
    float f_RotationSpeed = 10.0f;

    /// Adds f_RotationSpeed × frame time to the local angle about the vertical
    /// axis; the other two local angles stay as they are.
    void Update() override;
};

}  // namespace game
