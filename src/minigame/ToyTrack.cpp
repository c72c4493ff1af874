/*
 * Builds track lines from straights and arcs and answers questions about distance along them.
 * Straight and Curve append a segment at end_ and then move end_ and length_ on, so each piece
 * starts where the last one stopped. PoseAt turns a distance into a pose, and Project and Points
 * are built on it. ToyNetwork links lines by index, with -1 for none.
 */
#include "minigame/ToyTrack.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

Vec3 ToyPose::Forward() const { return Vec3(std::cos(heading), 0.0f, std::sin(heading)); }
Vec3 ToyPose::Left() const { return Vec3(-std::sin(heading), 0.0f, std::cos(heading)); }
engine::Quat ToyPose::Rotation() const {
    // Heading 0 gives a quarter turn about y, which takes +z to +x; heading π/2 gives no turn.
    return glm::angleAxis(0.5f * engine::kPi - heading, Vec3(0.0f, 1.0f, 0.0f));
}

ToyPose ToyLine::Segment::At(float u) const {
    ToyPose p;
    if (curvature == 0.0f) {
        p.position = start.position + start.Forward() * u;
        p.heading = start.heading;
        return p;
    }
    const float h = start.heading + curvature * u;
    p.heading = h;
    // Closed form of the arc, which divides by curvature, hence the separate straight case. From
    // heading 0 with radius 2 and u = π, h is π/2 and the offset is (2, 0, 2).
    p.position = start.position +
                 Vec3(std::sin(h) - std::sin(start.heading), 0.0f, std::cos(start.heading) - std::cos(h)) / curvature;
    return p;
}

ToyLine& ToyLine::Straight(float length) {
    if (length <= 0.0f) return *this;
    segments_.push_back({end_, length_, length, 0.0f});
    length_ += length;
    end_ = segments_.back().At(length);
    return *this;
}

ToyLine& ToyLine::Curve(float degrees, float radius) {
    if (degrees == 0.0f || radius <= 0.0f) return *this;
    const float length = radius * std::fabs(degrees) * engine::kDegToRad;
    segments_.push_back({end_, length_, length, (degrees > 0.0f ? 1.0f : -1.0f) / radius});
    length_ += length;
    end_ = segments_.back().At(length);
    return *this;
}

ToyPose ToyLine::PoseAt(float s) const {
    if (segments_.empty() || s <= 0.0f) {
        ToyPose p = start_;
        p.position += start_.Forward() * s;
        return p;
    }
    if (s >= length_) {
        ToyPose p = end_;
        p.position += end_.Forward() * (s - length_);
        return p;
    }
    // Finds the first segment starting after s and steps back one. The first segment starts at 0
    // and s is above 0 here, so there is one to step back to. A distance exactly on a join belongs
    // to the later segment.
    auto it = std::upper_bound(segments_.begin(), segments_.end(), s,
                               [](float v, const Segment& seg) { return v < seg.from; });
    const Segment& seg = *(it - 1);
    return seg.At(s - seg.from);
}

float ToyLine::Project(const Vec3& p, float* offset) const {
    // Fine sampling, then a local refinement: lines are short and this runs at set-up.
    const float step = 0.05f;
    float best = 0.0f;
    float bestD = 1e30f;
    for (float s = 0.0f; s <= length_ + 1e-4f; s += step) {
        const Vec3 d = PoseAt(s).position - p;
        const float dd = d.x * d.x + d.z * d.z;
        if (dd < bestD) {
            bestD = dd;
            best = s;
        }
    }
    const ToyPose at = PoseAt(best);
    const Vec3 d = p - at.position;
    // Moves the best sample along its tangent, which is exact on a straight and approximate on an
    // arc. A nearest sample at 1.05 for a point level with 1.03 moves back 0.02.
    best = std::clamp(best + d.x * at.Forward().x + d.z * at.Forward().z, 0.0f, length_);
    if (offset != nullptr) {
        const Vec3 e = p - PoseAt(best).position;
        *offset = std::sqrt(e.x * e.x + e.z * e.z);
    }
    return best;
}

std::vector<Vec3> ToyLine::Points(float from, float to, float step) const {
    std::vector<Vec3> out;
    if (to < from) return out;
    // The spacing shrinks to fit whole steps: 0 to 1 with step 0.3 gives n = 4, so five points
    // 0.25 apart.
    const int n = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
    for (int i = 0; i <= n; ++i) out.push_back(PoseAt(from + (to - from) * static_cast<float>(i) / static_cast<float>(n)).position);
    return out;
}

int ToyNetwork::FindLine(const std::string& id) const {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

int ToyNetwork::Following(int line, const std::vector<int>& routes) const {
    if (line < 0 || line >= static_cast<int>(lines.size())) return -1;
    const Line& l = lines[static_cast<size_t>(line)];
    switch (l.end) {
        case EndKind::Line:
            return l.next;
        case EndKind::Switch: {
            const Switch& sw = switches[static_cast<size_t>(l.sw)];
            // A switch without an entry in routes counts as route 1, as does a value other than 2.
            const int route = static_cast<size_t>(l.sw) < routes.size() ? routes[static_cast<size_t>(l.sw)] : 1;
            return route == 2 ? sw.route2 : sw.route1;
        }
        case EndKind::Buffer:
            break;
    }
    return -1;
}

}  // namespace game
