/*
 * Picks a track line near the lamp and lays the light's target and ground path along it. LineNear
 * keeps its choice in line_, which points into the vector held by lines, so that vector must stay
 * in place while a line is kept.
 */
#include "level/HeadlightAim.h"

#include "platform/core/Transform.h"
#include "platform/render/Light.h"

namespace game {

using engine::Vec3;

const TrackPath* HeadlightAim::LineNear(const Vec3& lamp) {
    if (line_ != nullptr && line_->IsWithin(lamp, kKeepLine)) return line_;
    line_ = nullptr;
    if (!lines) return nullptr;
    float nearest = kNearLine;
    for (const TrackPath& line : *lines) {
        // The limit shrinks to the distance of the best line so far, so a later line has to beat
        // it.
        if (!line.IsWithin(lamp, nearest)) continue;
        nearest = line.DistanceTo(lamp);
        line_ = &line;
    }
    return line_;
}

void HeadlightAim::LateUpdate() {
    engine::Light* lamp = light.Get();
    if (lamp == nullptr || !lamp->IsOn()) return;
    const Vec3 at = lamp->GetTransform().Position();
    const TrackPath* line = LineNear(at);
    if (line == nullptr) {
        lamp->SetTarget(std::nullopt);
        lamp->SetGroundPath(nullptr, 0);
        return;
    }
    const float here = line->Project(at);
    // Ahead is the way the lamp faces along the line.
    const Vec3 facing = lamp->GetTransform().Forward();
    // Height is dropped so that only the heading counts. A lamp facing against the line gets -1:
    // at 100 m along, its target lies at 70 m.
    const float way = glm::dot(Vec3(facing.x, 0.0f, facing.z), line->PoseAt(here).Forward()) >= 0.0f ? 1.0f : -1.0f;
    lamp->SetTarget(line->Beside(here + way * kAimAhead, 0.0f, groundHeight));
    path_.clear();
    for (float ahead = kPathStart; ahead <= lamp->Range(); ahead += kPathStep) {
        const float s = here + way * ahead;
        if (s < 0.0f || s > line->Length()) break;  // the line ends there
        path_.push_back(line->Beside(s, 0.0f, groundHeight));
    }
    lamp->SetGroundPath(path_.data(), path_.size());
}

}  // namespace game
