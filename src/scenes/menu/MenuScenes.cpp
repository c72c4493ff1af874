/*
 * Gives the engine's scene manager a build function for each of the menu's scenes.
 */
#include "scenes/menu/MenuScenes.h"

#include "core/SceneNames.h"
#include "platform/core/Engine.h"
#include "scenes/menu/LevelSelectionScene.h"
#include "scenes/menu/LoadingScene.h"
#include "scenes/menu/MenuScene.h"

namespace game {

// Passes the functions as pointers without calling them, so no scene is built here.
void RegisterMenuScenes(engine::Engine& engine) {
    engine::SceneManager& scenes = engine.Scenes();
    scenes.Register(SceneNames::kMenu, &BuildMenuScene);
    scenes.Register(SceneNames::kLoading, &BuildLoadingScene);
    scenes.Register(SceneNames::kLevelSelection, &BuildLevelSelectionScene);
}

}  // namespace game
