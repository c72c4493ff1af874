#pragma once
// The title screen "Menu": a locomotive of the garage's collection waiting at a
// country station, the camera drifting slowly round it, the game's name, one
// big PLAY, smaller buttons for the toy trains, settings, rating, the garage
// and the daily reward, the coin balance, and the menu tune. The settings,
// daily-reward, quit and cross-promotion pop-ups live here too.

namespace engine {
class Scene;
}

namespace game {

void BuildMenuScene(engine::Scene& scene);

}  // namespace game
