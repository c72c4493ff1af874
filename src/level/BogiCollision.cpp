/*
 * Turns a coach's contact with an obstacle into a level failure, with the game manager's
 * isGameOver flag as the guard against repeats.
 */
#include "level/BogiCollision.h"

#include "core/GameManager.h"
#include "core/SceneIds.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

namespace game {

void BogiCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject == nullptr || !collision.gameObject->CompareTag(Tags::kObstacle)) return;
    GameManager* manager = GameManager::instance.Get();
    if (manager == nullptr || manager->isGameOver) return;
    if (LevelManager* level = LevelManager::instance.Get()) {
        level->failReason = LevelManager::FailReasonFor(*collision.gameObject);
        level->OnLevelFail();
    }
    // Set even when there is no level manager, so later contacts stop at the check above.
    manager->isGameOver = true;
}

}  // namespace game
