#pragma once
// The loading screen "Loading": what is loading, a little train sliding along
// its rails above a progress bar, and a spinner. Its LoadingPage loads the
// scene named in GameEnums::sSceneToBeLoaded after 4 s.

#include <string>

namespace engine {
class Scene;
}

namespace game {

void BuildLoadingScene(engine::Scene& scene);

/// What the player is told is loading: "Garage", "Level 3", "Toy trains 2"...
std::string LoadingTitle(const std::string& sceneName);

}  // namespace game
