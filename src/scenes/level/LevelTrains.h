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
TrainSpec LevelTrainSpec(int index);

/// How a level train brakes. Measured on level track with the level's physics
/// (full brake, or the brake with the panic flag set, from a steady speed): the
/// body's drag of 1 at lever 0 and the wheels' drag slow it about exponentially,
/// so the way to a stand is nearly proportional to the speed at which braking
/// starts. Re-measure (StopPredictorTest prints the figures) when the physics
/// step or a locomotive's tuning changes.
struct BrakingModel {
    /// Metres to a stand per m/s of speed, brake held.
    float brakeSeconds = 1.9f;
    /// The same with the panic brakes set.
    float panicSeconds = 1.18f;

    /// Metres the train runs from `speed` m/s until it stands, the brake held from now on.
    float StopDistance(float speed, bool panic) const { return speed * (panic ? panicSeconds : brakeSeconds); }
};

/// The measured braking of locomotive `index` (0 … 8) at the head of a level train.
BrakingModel LocomotiveBraking(int index);

/// Builds the train of locomotive `index` (0 … 8), inactive, with its front
/// `level.trainFront` metres along `path`. Returns its root object.
engine::GameObject* BuildLevelTrain(engine::Scene& scene, const LevelData& level, const TrackPath& path, int index);

/// All nine, in garage order.
std::vector<engine::GameObject*> BuildLevelTrains(engine::Scene& scene, const LevelData& level, const TrackPath& path);

}  // namespace game
