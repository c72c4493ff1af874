#pragma once
// The nine trains of a driving level: one per garage locomotive, each a
// locomotive with a few coaches on the track kit's physics (bodies, wheels on
// hinges, ball couplings) dressed in its own look, with the train's components
// (TrainManager on the locomotive, WheelManager on every wheel), its headlight,
// rear-view camera, door animation, the passengers and the camera targets
// "CamPos", "DriverPos", "SidePos" and "TopPos". All start inactive.

#include <vector>

#include "level/LevelData.h"
#include "scenes/kit/ReferenceTrain.h"
#include "level/TrackPath.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

/// The physics of the level train of locomotive `index` (0 … 8): the track
/// kit's train on cars of full length with that locomotive's tuning.
TrainPhysics LevelTrainPhysics(int index);

/// Builds the train of locomotive `index` (0 … 8), inactive, with its front
/// `level.trainFront` metres along `path`. Returns its root object.
engine::GameObject* BuildLevelTrain(engine::Scene& scene, const LevelData& level, const TrackPath& path, int index);

/// All nine, in garage order.
std::vector<engine::GameObject*> BuildLevelTrains(engine::Scene& scene, const LevelData& level, const TrackPath& path);

}  // namespace game
