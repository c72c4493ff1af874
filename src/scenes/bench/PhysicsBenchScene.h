#pragma once
// "PhysicsBench": a fixed scene for comparing the engine's physics cost with
// other engines'. A five-car train with driven wheels runs round a closed oval
// of walls built from 2 m chords, through thirty trigger boxes. The run's figures
// (the locomotive's path length and the trigger entries) go to the run report as
// bench_distance and bench_trigger_entries, kept current every frame.
//
// "PhysicsBenchLikeForLike": the same scene with the physics set up as the Godot
// 3 peer's (bench/peers/physics_bench) is: ten solver passes a step, and wheels
// on walls and the bed touching through the physics library's general convex
// solver instead of this engine's own wheel contacts.

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

/// Registers the scenes "PhysicsBench" and "PhysicsBenchLikeForLike".
void RegisterPhysicsBenchScene(engine::Engine& engine);

/// Builds the scene's objects into `scene` (the registered builder; also used by the benchmark).
void BuildPhysicsBenchScene(engine::Scene& scene);

}  // namespace game
