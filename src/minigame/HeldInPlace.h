#pragma once
// Keeps a dynamic body (a switch's route piece, an obstacle) where it stood at
// its start: before every physics step it is put back and stopped. Such a body
// reports contacts with the kinematic toy cars (static geometry would not), and
// the cars, steered by their rails, are never pushed by it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class HeldInPlace : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec3 position_{0.0f};
    engine::Quat rotation_ = engine::QuatIdentity();
};

}  // namespace game
