#pragma once
// Stand-ins for the scenes that the level's buttons lead to until the real
// ones are built: "Loading" (waits 4 s, then loads the scene named in
// GameEnums::sSceneToBeLoaded asynchronously) and "LevelSelection" ("Level1"
// starts the first level, "Home" goes to the menu).

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

void BuildLoadingPlaceholder(engine::Scene& scene);
void BuildLevelSelectionPlaceholder(engine::Scene& scene);

/// Registers the two under their scene names (an existing builder of the same name is kept).
void RegisterPlaceholderScenes(engine::Engine& engine);

}  // namespace game
