#pragma once

namespace game {

/// The screen an ownership change comes from; the ownership operations of
/// GameManager act only for TRAIN_SELECTION.
enum class GAME_STATE { TRAIN_SELECTION = 0 };

}  // namespace game
