#pragma once
// Registers the title screen "Menu", the loading screen "Loading" and level
// selection "LevelSelection".

namespace engine {
class Engine;
}

namespace game {

void RegisterMenuScenes(engine::Engine& engine);

}  // namespace game
