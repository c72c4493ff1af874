#pragma once
// A path through an ordered list of points: straight segments, or a smooth
// centripetal Catmull-Rom curve that passes through every point. The path is
// parametrised by arc length, so a tween that advances the length at a constant
// rate moves at a constant speed along curves too.

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class PathType { Straight, Curved };

class PathSpline {
public:
    /// Arc-length samples per curved segment.
    static constexpr int kSamplesPerSegment = 32;

    PathSpline() = default;
    /// `closed` adds a segment from the last point back to the first.
    PathSpline(std::vector<Vec3> points, PathType type, bool closed);

    const std::vector<Vec3>& Points() const { return points_; }
    size_t PointCount() const { return points_.size(); }
    /// PointCount() - 1 for an open path, PointCount() for a closed one (0 below two points).
    size_t SegmentCount() const { return segmentStart_.empty() ? 0 : segmentStart_.size() - 1; }
    bool Closed() const { return closed_; }
    PathType Type() const { return type_; }

    /// Total arc length, including the closing segment.
    float Length() const { return segmentStart_.empty() ? 0.0f : segmentStart_.back(); }
    /// Arc length from the start to point `index`; indices past the last point (or negative) give Length().
    float LengthAtPoint(int index) const;
    /// The point at arc length `s` (clamped to [0, Length()]).
    Vec3 PointAtLength(float s) const;
    /// The point at raw parameter u in [0, 1] of segment `segment`.
    Vec3 PointOnSegment(size_t segment, float u) const;

private:
    Vec3 ControlPoint(long index) const;
    void BuildArcTable();

    std::vector<Vec3> points_;
    PathType type_ = PathType::Straight;
    bool closed_ = false;
    std::vector<float> segmentStart_;  ///< arc length at the start of each segment, plus the total
    std::vector<float> samples_;       ///< per segment, the arc length at u = k / kSamplesPerSegment
};

}  // namespace engine
