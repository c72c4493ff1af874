#pragma once
// The special-effect camera of a driving level: keeps facing the train's chase
// point "CamPos" while its object is active (the train switches it on and off
// at the "CamEffectTrigger" and "CamEffectTriggerOFF" volumes).

#include "platform/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class SpecialEffectCamera : public engine::Component {
public:
    /// The object named "CamPos", found when the component is created.
    engine::Transform* CamPos = nullptr;

    void Awake() override;
    void Update() override;
};

}  // namespace game
