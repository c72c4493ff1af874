#pragma once
// The driving level's ways to the run-long game state: paying coins into the
// wallet and reading and writing stored integers.

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace game::LevelWallet {

/// Adds `coins` to GameManager::instance's balance and stores the new balance
/// under "TotalCoins". Returns the new balance (0, logged, when there is no game manager).
std::int32_t PayCoins(engine::Engine& engine, std::int32_t coins);

/// The balance of GameManager::instance (0 when there is none).
std::int32_t Balance();

/// Stored integer `key` (0 when absent or when there is no store).
std::int32_t ReadInt(engine::Engine& engine, const std::string& key);
/// Stores `value` under `key` (logged and skipped when there is no store).
void WriteInt(engine::Engine& engine, const std::string& key, std::int32_t value);

/// The level-over flag of GameManager::instance (false when there is none).
bool IsGameOver();
void SetGameOver(bool over);

}  // namespace game::LevelWallet
