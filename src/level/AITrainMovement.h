#pragma once
// Another train of the level: it stands still until the player's train passes
// its start point, then glides from waypoint to waypoint, first to last, and
// stops on the last one. It only translates; its heading never changes.

#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class AITrainMovement : public engine::Component {
public:
    /// False until released by its start point (scene data may start it true).
    bool _IsStart = false;
    /// Positions visited in order (scene data, at least one).
    std::vector<engine::Transform*> _WayPoints;
    /// Units per second.
    float _Speed = 2.0f;
    /// Units: a waypoint counts as reached within this distance.
    float _fWayPointRadius = 1.0f;

    void Awake() override;
    void Update() override;

    /// Index of the waypoint being approached.
    int WaypointId() const { return waypointID; }

private:
    int waypointID = 0;
    engine::Transform* _transform = nullptr;
};

}  // namespace game
