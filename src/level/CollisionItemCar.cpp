/*
 * Runs one endless coroutine, started in Awake, that flips each lamp and then waits, skipping null
 * entries in the list.
 */
#include "level/CollisionItemCar.h"

#include "platform/render/Light.h"

namespace game {

void CollisionItemCar::Awake() { StartCoroutine(Blink()); }

engine::Routine CollisionItemCar::Blink() {
    while (true) {
        for (engine::Light* light : AlarmLights) {
            if (light != nullptr) light->SetEnabled(!light->Enabled());
        }
        co_await engine::WaitSeconds(AlarmDelay);
    }
}

}  // namespace game
