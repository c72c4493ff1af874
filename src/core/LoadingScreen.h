#pragma once
// The one way from one scene to another: through the loading screen. Scene
// builders' buttons and the game's controllers both call it.

#include <string>

namespace engine {
class Engine;
}

namespace game {

/// Names `scene` in GameEnums::sSceneToBeLoaded and loads "Loading", which then
/// loads it.
void GoThroughLoading(engine::Engine& engine, const std::string& scene);

}  // namespace game
