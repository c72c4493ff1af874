/*
 * Tracks through the enter and exit callbacks whether the engine is inside the volume, and lets
 * Update compare turnVal with the junction's branch only during that time.
 */
#include "level/TurnManager.h"

#include "core/SceneIds.h"
#include "level/TrackChanger.h"
#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void TurnManager::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().CompareTag(Tags::kEngine)) isActive = true;
}

void TurnManager::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().CompareTag(Tags::kEngine)) isActive = false;
}

void TurnManager::Update() {
    if (!isActive) return;
    TrainController* controller = TrainController::instance.Get();
    if (controller == nullptr || _trackChanger == nullptr) return;
    const std::int32_t choice = controller->turnVal;
    // ChangeTracks is called again on every frame the choice still matches, not just once per
    // visit.
    if ((_turn == turnmode::RIGHT && choice == 1) || (_turn == turnmode::LEFT && choice == -1)) {
        _trackChanger->ChangeTracks();
    }
}

}  // namespace game
