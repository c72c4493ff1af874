/*
 * Passes the engine's fixed steps, scene loads and scene unloads on to each scene's physics world;
 * a scene that has no such world is skipped, and unloading silences events before the teardown.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSystem::FixedStep(Engine& engine, double dt) {
    for (Scene* scene : engine.Scenes().LoadedScenes()) {
        if (auto* world = scene->FindExtension<PhysicsWorld>()) world->Step(dt);
    }
}

void PhysicsSystem::OnSceneBuilt(Scene& scene) {
    if (auto* world = scene.FindExtension<PhysicsWorld>()) world->PrepareStatic();
}

void PhysicsSystem::OnSceneUnloading(Scene& scene) {
    if (auto* world = scene.FindExtension<PhysicsWorld>()) world->SetEventsSuspended(true);
}

}  // namespace engine
