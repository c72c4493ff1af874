// The game with the driving levels registered, for the level tests and for
// looking at the levels before the game's own registry lists them.

#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "scenes/SceneRegistry.h"
#include "scenes/level/LevelScenes.h"

int main(int argc, char** argv) {
    engine::AppHooks hooks;
    hooks.registerScenes = [](engine::Engine& engine) {
        game::RegisterAllScenes(engine);
        game::RegisterLevelScenes(engine);
    };
    hooks.configure = [](engine::Engine& engine, const engine::CommandLine& options) {
        game::ConfigureGame(engine, options);
        game::ConfigureLevelOptions(engine, options);
    };
    hooks.applicationPaused = &game::ApplicationPaused;
    return engine::RunApp(std::vector<std::string>(argv + 1, argv + argc), hooks);
}
