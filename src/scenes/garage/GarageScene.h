#pragma once
// The garage scene "TrainSelection": the roundhouse with the nine exhibits,
// the garage camera and controller, and the garage's screen.

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

void BuildGarageScene(engine::Scene& scene);

/// Registers "TrainSelection".
void RegisterGarageScene(engine::Engine& engine);

}  // namespace game
