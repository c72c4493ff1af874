#include "scenes/SceneRegistry.h"

#include "platform/app/CommandLine.h"
#include "platform/core/Engine.h"
#include "scenes/MenuPlaceholderScene.h"

namespace game {

void RegisterAllScenes(engine::Engine& engine) {
    engine.Scenes().Register("Menu", &BuildMenuPlaceholderScene);
}

void ConfigureGame(engine::Engine& /*engine*/, const engine::CommandLine& /*options*/) {}

}  // namespace game
