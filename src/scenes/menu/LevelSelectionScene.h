#pragma once
// The level selection screen "LevelSelection": one button per driving level
// ("Level1" … "Level11") with its number and a little map of its route, a
// padlock while it is locked, "COMING SOON" when the level's data is not there
// yet; "LevelBack" (and the back key) goes back to the garage.

namespace engine {
class Scene;
}

namespace game {

void BuildLevelSelectionScene(engine::Scene& scene);

}  // namespace game
