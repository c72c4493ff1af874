#pragma once
// The points indicators beside the main line, one before each junction that
// wants one, and the TurnChoice that turns their arrows and lights the turn
// buttons.

#include <vector>

#include "level/TrackPath.h"
#include "level/TurnChoice.h"
#include "scenes/level/TrafficBuilder.h"

namespace engine {
class Scene;
}  // namespace engine

namespace game {

/// A points indicator beside `mainLine` before each junction of `junctions` that
/// wants one, on the branch's side, and the TurnChoice (on a new object
/// "TurnChoice") that drives them and the turn buttons found in the scene.
TurnChoice* BuildTurnChoice(engine::Scene& scene, const TrackPath& mainLine, const std::vector<JunctionRoute>& junctions);

}  // namespace game
