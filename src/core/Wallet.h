#pragma once
// The one way coins and bars are paid, spent and stored. Every payer (the
// driving level's reward and rewarded videos, the garage, the daily reward, free
// coins, the mini-game) goes through these calls; nobody changes the balances of
// GameManager or their stored keys directly.
//
// The balances live on the run-long GameManager (found through
// GameManager::Instance()); each change is written at once under "TotalCoins" or
// "TotalBar". A manager that has not started yet loads its stored balances first,
// so a payment made in its first frame adds to them instead of overwriting them.

#include <cstdint>

namespace game::Wallet {

/// Adds `coins` to the coin balance and stores it under "TotalCoins". Returns the
/// new balance (0, logged, when there is no game manager). Balances stop at the
/// 32-bit limits instead of wrapping (so do bars).
std::int32_t PayCoins(std::int32_t coins);

/// Takes `price` coins when the balance covers it and stores the new balance;
/// returns true then. A price above the balance, or a negative one, changes
/// nothing and returns false (also when there is no game manager).
bool SpendCoins(std::int32_t price);

/// Adds `bars` to the bar balance and stores it under "TotalBar". Returns the new
/// bar balance (0, logged, when there is no game manager).
std::int32_t PayBars(std::int32_t bars);

/// Stores the coin balance again as it is (the garage does whenever it shows a
/// new balance); nothing when there is no game manager.
void StoreCoins();

/// The coin balance (0 when there is no game manager).
std::int32_t Coins();
/// The bar balance (0 when there is no game manager).
std::int32_t Bars();

}  // namespace game::Wallet
