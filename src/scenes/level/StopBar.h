#pragma once
// The driver's stop bar and next-station label on the level's HUD, with the
// StationStop that drives them.

#include "level/DrivingRoute.h"
#include "level/LevelData.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class StationStop;

/// The stop bar and the next-station label on `hud`, with the component that
/// drives them (on a new object "StationStop"), for a train on `route` whose
/// locomotive's front lies `locomotiveHalfLength` metres ahead of its centre and
/// `trainLength` metres ahead of its last coach's end.
StationStop* BuildStationStop(engine::Scene& scene, engine::GameObject* hud, const LevelData& level,
                              const DrivingRoute& route, float locomotiveHalfLength, float trainLength);

}  // namespace game
