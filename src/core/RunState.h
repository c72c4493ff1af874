#pragma once
// The driving level's way to the level-over flag of the run-long game manager.
// Stored values go through core/SaveData.h, coins and bars through core/Wallet.h.

namespace game::RunState {

/// The level-over flag of the game manager (false when there is none).
bool IsGameOver();
void SetGameOver(bool over);

}  // namespace game::RunState
