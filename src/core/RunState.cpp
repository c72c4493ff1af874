/*
 * Reaches the flag through the live game manager; while there is none, a write is dropped.
 */
#include "core/RunState.h"

#include "core/GameManager.h"

namespace game::RunState {

bool IsGameOver() {
    const GameManager* gm = GameManager::instance.Get();
    return gm != nullptr && gm->isGameOver;
}

void SetGameOver(bool over) {
    if (GameManager* gm = GameManager::instance.Get()) gm->isGameOver = over;
}

}  // namespace game::RunState
