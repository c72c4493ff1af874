/*
 * Queues the destruction of its own object once, at creation.
 */
#include "minigame/TimedDestroy.h"

#include "platform/core/Engine.h"

namespace game {

void TimedDestroy::Awake() {
    Invoke("Destroy", seconds_, [this] { engine::Destroy(&GetGameObject()); });
}

}  // namespace game
