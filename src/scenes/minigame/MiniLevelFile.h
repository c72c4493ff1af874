#pragma once
// Reads a mini-level file (assets/minigame/LevelN_PaperTrain.json) into its data.

#include <optional>
#include <string>
#include <vector>

#include "minigame/MiniLevelData.h"

namespace game {

struct MiniLevelParseResult {
    std::optional<MiniLevelData> level;
    std::string error;
    std::vector<std::string> warnings;
};

/// Reads a mini-level file; `source` names it in errors and warnings.
MiniLevelParseResult ParseMiniLevelData(const std::string& text, const std::string& source);

}  // namespace game
