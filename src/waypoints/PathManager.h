#pragma once
// A path for walkers: the ordered waypoint objects, placed on the path's object
// by the scene data. Only the waypoints' world positions are used, read when a
// walker starts a walk or a new pass.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

class PathManager : public engine::Component {
public:
    /// Ordered waypoint objects (scene data); a walkable path has at least two.
    std::vector<engine::Ref<engine::GameObject>> waypoints;
};

}  // namespace game
