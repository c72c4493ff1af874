// trainsim: the train-driving game Copperwhistle.

#include <string>
#include <vector>

#include "platform/app/App.h"
#include "scenes/SceneRegistry.h"
#include "scenes/menu/GameTitle.h"

// Copies the arguments after the program name, gives the engine the game's scene, configuration,
// command and pause functions, and returns the engine's result as the exit status.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppHooks hooks;
    hooks.registerScenes = &game::RegisterAllScenes;
    hooks.configure = &game::ConfigureGame;
    hooks.registerCommands = &game::RegisterGameCommands;
    hooks.applicationPaused = &game::ApplicationPaused;
    hooks.windowTitle = game::kGameTitle;
    return engine::RunApp(args, hooks);
}
