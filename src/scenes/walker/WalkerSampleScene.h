#pragma once
// A small scene that shows a walker: a figure walking a curved, closed path of
// five waypoints, facing along it, with a 2 s stop at the third waypoint.

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

/// Name under which RegisterWalkerSampleScene registers the scene.
inline constexpr const char* kWalkerSampleSceneName = "WalkerSample";
/// Seconds the figure stands at the third waypoint.
inline constexpr float kWalkerSampleStopSeconds = 2.0f;

/// Registers the scene "WalkerSample" with the engine's scene manager.
void RegisterWalkerSampleScene(engine::Engine& engine);
/// Fills `scene` with the sample (ground, camera, sun, path registry, path, figure).
void BuildWalkerSampleScene(engine::Scene& scene);

}  // namespace game
