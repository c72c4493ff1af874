#pragma once
// Reads a mini-level file (assets/minigame/LevelN_PaperTrain.json) into its data.
// A board holds at most 64 lines of at most 64 pieces, 2000 units of track in
// all (no curve piece turning more than 360 degrees), spawn points releasing at
// most 12 kinds of train together, 32 signals, 12 finishes, 32 obstacles, 64
// houses and 256 trees: whatever a file holds, its board builds in a few
// megabytes and its frames stay short.

#include <cstddef>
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

/// What the largest board the reader takes builds stays within (about 25 MB of meshes).
struct MiniLevelBudget {
    static constexpr std::size_t kVertices = 400'000;
    static constexpr std::size_t kObjects = 1'000;
};

/// Reads a mini-level file; `source` names it in errors and warnings.
MiniLevelParseResult ParseMiniLevelData(const std::string& text, const std::string& source);

}  // namespace game
