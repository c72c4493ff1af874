#pragma once
// The driving level's other ways to the run-long game state: the level-over
// flag of the game manager and stored integers (the unlocked-level count). Coins
// and bars go through core/Wallet.h.

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace game::RunState {

/// Stored integer `key` (0 when absent or when there is no store).
std::int32_t ReadInt(engine::Engine& engine, const std::string& key);
/// Stores `value` under `key` (logged and skipped when there is no store).
void WriteInt(engine::Engine& engine, const std::string& key, std::int32_t value);
/// Adds `delta` to stored integer `key`, stopping at the 32-bit limits; returns
/// the new value (`delta` held to the limits, logged, when there is no store).
std::int32_t AddToInt(engine::Engine& engine, const std::string& key, std::int32_t delta);

/// The level-over flag of the game manager (false when there is none).
bool IsGameOver();
void SetGameOver(bool over);

}  // namespace game::RunState
