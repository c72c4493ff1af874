#pragma once
// A mini-level's data: the toy railway's lines and switches, the spawn points
// with their train kinds and intervals, the signals, finishes and obstacles,
// the hint volume, the scenery and the level's numbers. The mini-level file
// reader (scenes/minigame/MiniLevelFile.h) fills it from
// assets/minigame/LevelN_PaperTrain.json. Positions are board coordinates [x, y] (y up the
// screen); headings are degrees, 0 along +x and 90 up the screen.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "minigame/ToyTrack.h"

namespace game {

/// A place on a line: `at` units along line `line` (an index into the network).
struct LinePlace {
    int line = 0;
    float at = 0.0f;
};

struct MiniSpawnData {
    LinePlace place;
    int small = 0;      ///< seconds between small trains, 0 for none
    int large = 0;
    int veryLong = 0;
};

struct MiniSignalData {
    LinePlace place;
    bool red = false;
    bool right = true;  ///< the post stands right of the line
    /// The crossing or merge the signal keeps clear (board point, world units).
    std::optional<engine::Vec3> guards;
};

struct MiniHouseData {
    engine::Vec3 at{0.0f};
    engine::Vec3 size{2.0f, 1.6f, 2.0f};  ///< width, wall height, depth
    float turn = 0.0f;                     ///< degrees
    engine::Vec4 colour{1.0f};
};

struct MiniLevelData {
    int level = 1;
    int totalTrain = 1;
    float starTime = 60.0f;  ///< three-star time, seconds
    std::shared_ptr<ToyNetwork> network = std::make_shared<ToyNetwork>();
    std::vector<MiniSpawnData> spawns;
    std::vector<MiniSignalData> signals;
    std::vector<LinePlace> finishes;
    std::vector<LinePlace> obstacles;
    std::optional<LinePlace> hint;
    /// The level teaches the board: it waits for the player's tap wherever a
    /// train needs one (see MiniTutorial).
    bool tutorial = false;
    std::vector<MiniHouseData> houses;
    std::vector<engine::Vec3> trees;
};

/// World point of board point (x, y).
inline engine::Vec3 BoardPoint(float x, float y) { return engine::Vec3(x, 0.0f, y); }

}  // namespace game
