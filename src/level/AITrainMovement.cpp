/*
 * Moves a released train along its waypoints in Update, using the transform cached in Awake.
 */
#include "level/AITrainMovement.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace game {

void AITrainMovement::Awake() { _transform = &GetTransform(); }

void AITrainMovement::Update() {
    if (!_IsStart || _WayPoints.empty() || _transform == nullptr) return;
    const int count = static_cast<int>(_WayPoints.size());
    const engine::Vec3 position = _transform->Position();
    if (glm::distance(position, _WayPoints[static_cast<size_t>(waypointID)]->Position()) <= _fWayPointRadius) {
        ++waypointID;
        // Holding the last index lets the train close the remaining radius and rest exactly on the
        // final point.
        if (waypointID >= count) waypointID = count - 1;
    }
    // Read after the index may have advanced, so the train heads for the new waypoint in the same
    // frame.
    const engine::Vec3 target = _WayPoints[static_cast<size_t>(waypointID)]->Position();
    const float step = _Speed * static_cast<float>(GetEngine().Clock().DeltaTime());
    const engine::Vec3 toTarget = target - position;
    const float distance = glm::length(toTarget);
    // A straight step that never overshoots the target.
    _transform->SetPosition(distance <= step || distance <= 0.0f ? target : position + toTarget * (step / distance));
}

}  // namespace game
