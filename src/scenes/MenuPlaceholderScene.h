#pragma once
// The scene a run starts in until the real main menu exists: a title, a lit
// locomotive on a turntable (tap it to repaint it), a few widgets, and PLAY,
// which leads through the loading screen to the garage.

namespace engine {
class Scene;
}

namespace game {

void BuildMenuPlaceholderScene(engine::Scene& scene);

}  // namespace game
