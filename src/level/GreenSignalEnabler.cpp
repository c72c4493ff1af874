/*
 * Calls ShowGreen on each entry by an obstacle-tagged object; other objects, or an unset signal,
 * do nothing.
 */
#include "level/GreenSignalEnabler.h"

#include "core/SceneIds.h"
#include "level/SignalManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void GreenSignalEnabler::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().CompareTag(Tags::kObstacle) && _signal != nullptr) _signal->ShowGreen();
}

}  // namespace game
