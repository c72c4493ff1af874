#pragma once
// The mini-level's screen: the HUD (pause "Pause", the level number, the clock
// "TimerTxt", the trains count "TrainsTxt", the held "Boost" button), the hint
// pictures of mini-levels 1 and 3, the first-signal hint's picture, and the
// three panels "Pause" (Resume, Retry, Home, MgBtn), "LevelComplete" (stars,
// time, trains, bonus; Next, Home, MgBtn) and "LevelFail" (Retry, Home, MgBtn),
// wired to the mini-game's components.

#include <vector>

namespace engine {
class Scene;
}

namespace game {

class InGameManager;
class MiniTutorial;
class SignalHelpManager;
struct MiniBoardBuild;
struct MiniLevelData;

struct MiniHudBuild {
    InGameManager* hud = nullptr;
    MiniTutorial* tutorial = nullptr;  ///< the first mini-level's, or null
};

/// Builds the screen of `level` (after its board, whose signals and switches
/// the hint hands point at), with the tutorial of a level that has one.
MiniHudBuild BuildMiniHud(engine::Scene& scene, const MiniLevelData& level, const MiniBoardBuild& board,
                          const std::vector<float>& levelTimes);

}  // namespace game
