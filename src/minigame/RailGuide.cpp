#include "minigame/RailGuide.h"

#include <cmath>

#include "minigame/SwithchManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

using engine::Vec3;

std::vector<int> ToySwitchboard::Routes() const {
    std::vector<int> routes;
    routes.reserve(switches.size());
    for (const auto& ref : switches) {
        const SwithchManager* sw = ref.Get();
        routes.push_back(sw != nullptr ? sw->Route() : 1);
    }
    return routes;
}

namespace {

/// Lines are only taken as the car's own when it stands this close to them and along them.
constexpr float kFindDistance = 0.6f;
constexpr float kFindAlignment = 0.9f;

}  // namespace

void RailGuide::Start() {
    if (!board) {
        if (const ToyBoard* b = GetGameObject().GetScene().FindObjectOfType<ToyBoard>()) board = b->board;
    }
    Find();
}

void RailGuide::Find() {
    if (!board || !board->network) return;
    const ToyNetwork& net = *board->network;
    const Vec3 p = GetTransform().Position();
    const Vec3 forward = GetTransform().Forward();
    float bestOffset = kFindDistance;
    for (size_t i = 0; i < net.lines.size(); ++i) {
        const ToyLine& path = net.lines[i].path;
        float offset = 0.0f;
        float s = path.Project(p, &offset);
        // A line that starts free (at a spawn point) goes on straight behind its start.
        if (s <= 0.0f && net.lines[i].previous < 0) {
            const Vec3 d = p - path.Start().position;
            s = d.x * path.Start().Forward().x + d.z * path.Start().Forward().z;
            const Vec3 e = p - path.PoseAt(s).position;
            offset = std::sqrt(e.x * e.x + e.z * e.z);
        }
        const Vec3 along = path.PoseAt(s).Forward();
        if (offset < bestOffset && along.x * forward.x + along.z * forward.z > kFindAlignment) {
            bestOffset = offset;
            line_ = static_cast<int>(i);
            s_ = s;
        }
    }
    if (line_ < 0) {
        engine::LogWarning("rail guide: " + GetGameObject().Name() + " at " + std::to_string(p.x) + ", " +
                           std::to_string(p.z) + " stands on no rail; it runs unguided");
        return;
    }
    previous_ = net.lines[static_cast<size_t>(line_)].previous;
    Place();
}

ToyPose RailGuide::PoseAhead(float distance) const {
    const ToyNetwork& net = *board->network;
    int line = line_;
    float s = s_ + distance;
    if (s < 0.0f) {
        // Behind the line's start: on the line the car came from, if any.
        if (previous_ < 0) return net.lines[static_cast<size_t>(line)].path.PoseAt(s);
        const ToyLine& back = net.lines[static_cast<size_t>(previous_)].path;
        return back.PoseAt(back.Length() + s);
    }
    const std::vector<int> routes = board->Routes();
    while (s > net.lines[static_cast<size_t>(line)].path.Length()) {
        const int next = net.Following(line, routes);
        if (next < 0) break;  // a buffer stop: the line goes on straight
        s -= net.lines[static_cast<size_t>(line)].path.Length();
        line = next;
    }
    return net.lines[static_cast<size_t>(line)].path.PoseAt(s);
}

void RailGuide::Place() {
    const ToyPose front = PoseAhead(halfWheelbase);
    const ToyPose back = PoseAhead(-halfWheelbase);
    const ToyPose middle = PoseAhead(0.0f);
    Vec3 chord = front.position - back.position;
    chord.y = 0.0f;
    const float heading = glm::length(chord) > 1e-5f ? std::atan2(chord.z, chord.x) : middle.heading;
    ToyPose pose{middle.position + Vec3(0.0f, rideHeight, 0.0f), heading};
    GetTransform().SetPositionAndRotation(pose.position, pose.Rotation());
    placedAt_ = pose.position;
}

void RailGuide::LateUpdate() {
    if (line_ < 0 || !board) return;
    const ToyNetwork& net = *board->network;
    const Vec3 moved = GetTransform().Position() - placedAt_;
    const Vec3 heading = GetTransform().Forward();
    const float advance = moved.x * heading.x + moved.z * heading.z;
    if (advance == 0.0f) {
        if (moved != Vec3(0.0f)) Place();
        return;
    }
    s_ += advance;
    const std::vector<int> routes = board->Routes();
    while (s_ > net.lines[static_cast<size_t>(line_)].path.Length()) {
        const int next = net.Following(line_, routes);
        if (next < 0) {
            s_ = net.lines[static_cast<size_t>(line_)].path.Length();  // against the buffer stop
            break;
        }
        s_ -= net.lines[static_cast<size_t>(line_)].path.Length();
        previous_ = line_;
        line_ = next;
    }
    Place();
}

}  // namespace game
