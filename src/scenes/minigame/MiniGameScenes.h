#pragma once
// The toy-train mini-levels "Level1_PaperTrain" … "Level5_PaperTrain", built
// from assets/minigame/LevelN_PaperTrain.json, and the toy-train templates.

#include <string>
#include <vector>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

struct MiniLevelData;

/// Registers every mini-level whose data file exists, and the train templates.
void RegisterMiniGameScenes(engine::Engine& engine);

/// The data file of a mini-level scene: "minigame/<scene>.json".
std::string MiniLevelAssetName(const std::string& sceneName);

/// The app went to the background: a running mini-level pauses as its pause
/// button would (one that is paused, complete or crashed is left as it is).
void PauseMiniLevelForBackground(engine::Engine& engine);

/// Builds a mini-level scene; `levelTimes` are every mini-level's three-star times.
void BuildMiniLevelScene(engine::Scene& scene, const MiniLevelData& level, const std::vector<float>& levelTimes);

}  // namespace game
