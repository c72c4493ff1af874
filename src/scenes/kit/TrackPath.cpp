/*
 * Builds a track line out of straight chords and answers questions by distance along it. Straight,
 * Curve and AddChords lay through Add, which starts a chord at the open end, moves that end on and
 * appends the running total, so chords_ and cumulative_ share their indices. Order matters: a
 * piece begins where the last one ended. PoseAt and ChordAt search by distance, while Nearest
 * scans by ground position and Project turns its answer back into a distance.
 */
#include "scenes/kit/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::Vec3;

// Heading is in radians from +z towards +x: 0 looks along +z and pi/2 along +x, so a growing
// heading turns right.
Vec3 TrackPose::Forward() const { return Vec3(std::sin(heading), 0.0f, std::cos(heading)); }
Vec3 TrackPose::Right() const { return Vec3(std::cos(heading), 0.0f, -std::sin(heading)); }
engine::Quat TrackPose::Rotation() const { return engine::QuatAngleAxis(heading * engine::kRadToDeg, Vec3(0, 1, 0)); }

float TrackSegment::Length() const { return curve ? radius * std::fabs(degrees) * engine::kDegToRad : length; }

TrackPath::TrackPath(const TrackPose& start) : end_(start) {}

TrackPath TrackPath::Laid(const TrackPose& start, const std::vector<TrackSegment>& segments) {
    TrackPath path(start);
    for (const TrackSegment& s : segments) path.Lay(s);
    return path;
}

// Only the first chord's start is used; the later ones are laid again from lengths and headings.
// The last chord has no turn after it, so the open end keeps its heading.
TrackPath TrackPath::FromChords(const std::vector<TrackChord>& chords) {
    if (chords.empty()) return TrackPath();
    TrackPath path(TrackPose{chords.front().start, chords.front().heading});
    for (size_t i = 0; i < chords.size(); ++i) {
        const float next = i + 1 < chords.size() ? chords[i + 1].heading : chords[i].heading;
        path.AddChords(1, chords[i].length, (next - chords[i].heading) / engine::kDegToRad);
    }
    return path;
}

TrackPath& TrackPath::Lay(const TrackSegment& segment) {
    return segment.curve ? Curve(segment.radius, segment.degrees) : Straight(segment.length);
}

// With two 10 m chords the middles lie at 5 and 15: distance 4 gives chord 0, 5 gives chord 1, and
// 15 or more is held at chord 1.
size_t TrackPath::ChordAt(float distance) const {
    if (chords_.empty()) return 0;
    // Chord middles grow along the line: the first one past `distance`.
    size_t lo = 0, hi = chords_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (cumulative_[mid] - 0.5f * chords_[mid].length > distance) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return std::min(lo, chords_.size() - 1);
}

float TrackPath::ChordStart(size_t index) const {
    if (index >= chords_.size()) return Length();
    return cumulative_[index] - chords_[index].length;
}

// Takes chords from `first` up to but not including `last`. An empty range still gives a path with
// a pose: the start of chord `first`, or the open end.
TrackPath TrackPath::SubPath(size_t first, size_t last) const {
    last = std::min(last, chords_.size());
    if (first >= last) return TrackPath(first < chords_.size() ? TrackPose{chords_[first].start, chords_[first].heading} : end_);
    return FromChords(std::vector<TrackChord>(chords_.begin() + static_cast<long>(first),
                                              chords_.begin() + static_cast<long>(last)));
}

void TrackPath::Add(float length) {
    chords_.push_back(TrackChord{end_.position, end_.heading, length});
    end_.position = chords_.back().End();
    cumulative_.push_back(Length() + length);
}

TrackPath& TrackPath::Straight(float length) {
    if (!(length > 0.0f)) return *this;
    // The small allowance keeps a length that is a whole number of chords, give or take rounding,
    // from getting one more.
    const int n = std::max(1, static_cast<int>(std::ceil(length / kChordLength - 1e-4f)));
    for (int i = 0; i < n; ++i) Add(length / static_cast<float>(n));
    return *this;
}

TrackPath& TrackPath::Curve(float radius, float degrees) {
    if (!(radius > 0.0f) || degrees == 0.0f) return *this;
    const float angle = degrees * engine::kDegToRad;
    const float arc = radius * std::fabs(angle);
    const int n = std::max(1, static_cast<int>(std::ceil(arc / kChordLength - 1e-4f)));
    const float step = angle / static_cast<float>(n);
    // The straight distance between two points of the arc, so the joints lie on the true curve:
    // radius 100 and a step of 0.1 give 9.996, not 10.
    const float chord = 2.0f * radius * std::sin(0.5f * std::fabs(step));
    const float startHeading = end_.heading;
    for (int i = 0; i < n; ++i) {
        // Each chord takes the arc's direction at the middle of its step: 90 degrees in 3 steps
        // lays 15, 45 and 75, and the end is then set to 90.
        end_.heading = startHeading + (static_cast<float>(i) + 0.5f) * step;
        Add(chord);
    }
    end_.heading = startHeading + angle;
    return *this;
}

TrackPath& TrackPath::AddChords(int count, float length, float turnDegreesAfterEach) {
    for (int i = 0; i < count; ++i) {
        Add(length);
        end_.heading += turnDegreesAfterEach * engine::kDegToRad;
    }
    return *this;
}

engine::Vec3 TrackPath::Beside(float distance, float rightOffset, float height) const {
    const TrackPose p = PoseAt(distance);
    return p.position + p.Right() * rightOffset + engine::Vec3(0.0f, height, 0.0f);
}

// Exactly on a joint the chord that ends there wins, so the heading is still the earlier one.
TrackPose TrackPath::PoseAt(float distance) const {
    if (chords_.empty()) return end_;
    distance = std::clamp(distance, 0.0f, Length());
    const size_t i = std::min<size_t>(
        static_cast<size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), distance) - cumulative_.begin()),
        chords_.size() - 1);
    const TrackChord& c = chords_[i];
    const float into = distance - (cumulative_[i] - c.length);
    return TrackPose{c.start + c.Forward() * into, c.heading};
}

// Height is ignored, and on a tie the earlier chord wins. A path with no chords gives index 0 and
// the largest float as distance.
size_t TrackPath::Nearest(const Vec3& p, float& along, float& distance) const {
    size_t best = 0;
    distance = std::numeric_limits<float>::max();
    along = 0.0f;
    for (size_t i = 0; i < chords_.size(); ++i) {
        const TrackChord& c = chords_[i];
        const Vec3 d = Vec3(p.x - c.start.x, 0.0f, p.z - c.start.z);
        const float t = std::clamp(glm::dot(d, c.Forward()), 0.0f, c.length);
        const Vec3 off = d - c.Forward() * t;
        const float dist = std::sqrt(off.x * off.x + off.z * off.z);
        if (dist < distance) {
            distance = dist;
            along = t;
            best = i;
        }
    }
    return best;
}

float TrackPath::DistanceTo(const Vec3& p) const {
    float along = 0.0f;
    float distance = 0.0f;
    Nearest(p, along, distance);
    return distance;
}

float TrackPath::Project(const Vec3& p) const {
    if (chords_.empty()) return 0.0f;
    float along = 0.0f;
    float distance = 0.0f;
    const size_t i = Nearest(p, along, distance);
    return cumulative_[i] - chords_[i].length + along;
}

}  // namespace game
