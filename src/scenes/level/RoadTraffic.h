#pragma once
// Cars on the roads that cross the line: each drives to and fro on its half of
// the road, from far out back to the stop line before the crossing, for as long
// as the level runs. They carry the tag "Obstacle" but never reach the track.

#include <cstddef>

#include "level/LevelData.h"
#include "level/TrackPath.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

/// Metres between the line's centre and the stop line where road vehicles turn back.
inline constexpr float kRoadStopLine = 9.0f;

/// Road vehicle `index` of the level, its walker's random draws seeded from the level's `seed`.
engine::GameObject* BuildRoadVehicle(engine::Scene& scene, engine::GameObject* parent, const RoadVehicleData& v,
                                     const TrackPath& mainLine, size_t index, unsigned seed);

}  // namespace game
