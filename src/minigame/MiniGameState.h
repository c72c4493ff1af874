#pragma once
// The mini-game's process-wide values: the crash flags of the cars, the count
// of failed mini-levels, the switch guard, the pause flag and the one-per-level
// instances. They live for the whole run; tests put them back as at start.

namespace game {

/// Every process-wide value of the mini-game back to its value at program start.
void ResetMiniGameState();

}  // namespace game
