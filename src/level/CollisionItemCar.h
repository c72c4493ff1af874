#pragma once
// A car standing in the level as a collision item, its alarm lamps flashing for
// as long as it exists (in game time: they hold while the level is paused).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class Light;
}

namespace game {

class CollisionItemCar : public engine::Component {
public:
    /// The alarm lamps (scene data); each flips on every toggle, so lamps that start
    /// in different states blink in alternation.
    std::vector<engine::Light*> AlarmLights;
    /// Seconds of game time between two toggles.
    float AlarmDelay = 1.0f;

    void Awake() override;

private:
    engine::Routine Blink();
};

}  // namespace game
