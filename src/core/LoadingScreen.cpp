/*
 * Sets the target scene's name before loading the loading screen, which takes its destination from
 * that global.
 */
#include "core/LoadingScreen.h"

#include "core/GameEnums.h"
#include "core/SceneNames.h"
#include "platform/core/Engine.h"

namespace game {

void GoThroughLoading(engine::Engine& engine, const std::string& scene) {
    GameEnums::sSceneToBeLoaded = scene;
    engine.Scenes().LoadScene(SceneNames::kLoading);
}

}  // namespace game
