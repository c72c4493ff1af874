#pragma once
// Builds a driving level scene from its data: the world, the junctions, signals
// and other traffic, the nine trains, the cameras, the level's components
// (TrainController, LevelManager, SoundManager, Orbit, SpecialEffectCamera),
// the screen, the keyboard and the autopilot.

#include <string>

#include "level/LevelData.h"

namespace engine {
class Scene;
}

namespace game {

/// Asset name of a level's data ("levels/Level1.json").
std::string LevelAssetName(const std::string& sceneName);

void BuildLevelScene(engine::Scene& scene, const LevelData& level);

/// Reads the scene's level data from the assets and builds it; when the data is
/// missing or malformed, logs the file and the reason and builds a scene that
/// says so (with a way back to the menu) instead.
void BuildLevelSceneFromAssets(engine::Scene& scene);

}  // namespace game
