#pragma once
// Steps the physics world of every loaded scene once per fixed step, in the
// engine's fixed-step phase (after the components' FixedUpdate). At time scale 0
// there are no fixed steps, so nothing moves and no events fire.
//
//   engine.AddSystem(std::make_unique<engine::PhysicsSystem>());

#include "platform/core/EngineSystem.h"

namespace engine {

class PhysicsSystem : public EngineSystem {
public:
    void FixedStep(Engine& engine, double dt) override;
    /// Builds the static geometry of the scene's physics world, so that the load
    /// pays for it and not its first step.
    void OnSceneBuilt(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
};

}  // namespace engine
