#pragma once
// The objects that every run of the game needs whichever scene it starts in.

namespace engine {
class Scene;
}

namespace game {

/// Adds to `scene` the object "GameManager" (the run-long GameManager) and the
/// object "AppStart" (MyAppStart, which starts the ads service). Safe to call
/// from every scene's builder: a later scene's GameManager removes itself, and
/// starting the ads service again is harmless.
void AddRunLongObjects(engine::Scene& scene);

}  // namespace game
