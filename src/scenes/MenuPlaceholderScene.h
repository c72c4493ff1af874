#pragma once
// The scene a run starts in until the real main menu exists: a title, a few
// objects and a way into the other scenes.

namespace engine {
class Scene;
}

namespace game {

void BuildMenuPlaceholderScene(engine::Scene& scene);

}  // namespace game
