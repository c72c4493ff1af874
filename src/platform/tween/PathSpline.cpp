/*
 * Builds a path through points and answers where a given arc length lies on it. The constructor
 * samples each segment into a table of cumulative lengths; PointAtLength searches that table to
 * turn a length into a segment and raw parameter, which PointOnSegment evaluates. The tables are
 * built once from the points, so a changed path means a new PathSpline. Below two points they stay
 * empty, and the queries test for that.
 */
#include "platform/tween/PathSpline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keeps neighbouring knots apart when points coincide; otherwise CatmullRom would divide by zero.
constexpr float kMinKnotStep = 1e-4f;

float KnotStep(const Vec3& a, const Vec3& b) {
    // Centripetal parametrisation: the square root of the chord length.
    return std::max(std::sqrt(glm::length(b - a)), kMinKnotStep);
}

/// Barry and Goldman's pyramid for a centripetal Catmull-Rom segment from p1 to p2.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    // Knots are spaced by KnotStep, so points 4 units apart are 2 apart in t. The outer points p0
    // and p3 only shape the tangents: u = 0 yields p1 and u = 1 yields p2.
    const float t0 = 0.0f;
    const float t1 = t0 + KnotStep(p0, p1);
    const float t2 = t1 + KnotStep(p1, p2);
    const float t3 = t2 + KnotStep(p2, p3);
    const float t = t1 + u * (t2 - t1);
    const Vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    const Vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    const Vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    const Vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    const Vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

}  // namespace

PathSpline::PathSpline(std::vector<Vec3> points, PathType type, bool closed)
    : points_(std::move(points)), type_(type), closed_(closed) {
    BuildArcTable();
}

Vec3 PathSpline::ControlPoint(long index) const {
    const long n = static_cast<long>(points_.size());
    // The double modulo is needed because % keeps the sign of a negative index: with 4 points, -1
    // becomes 3. An open path instead needs at least two points for the mirrored ends below.
    if (closed_) return points_[static_cast<size_t>(((index % n) + n) % n)];
    // Open ends: mirror the neighbour so the curve leaves the end point straight.
    if (index < 0) return 2.0f * points_[0] - points_[1];
    if (index >= n) return 2.0f * points_[static_cast<size_t>(n - 1)] - points_[static_cast<size_t>(n - 2)];
    return points_[static_cast<size_t>(index)];
}

Vec3 PathSpline::PointOnSegment(size_t segment, float u) const {
    const long i = static_cast<long>(segment);
    const Vec3 a = ControlPoint(i);
    const Vec3 b = ControlPoint(i + 1);
    u = std::clamp(u, 0.0f, 1.0f);
    // A segment between coinciding points is treated as straight, so a curve doesn't loop out and
    // back between them.
    if (type_ == PathType::Straight || glm::length(b - a) < 1e-6f) return a + (b - a) * u;
    if (u <= 0.0f) return a;
    if (u >= 1.0f) return b;
    return CatmullRom(ControlPoint(i - 1), a, b, ControlPoint(i + 2), u);
}

// Each segment adds kSamplesPerSegment + 1 entries to samples_, starting again from 0, while
// segmentStart_ runs on over the whole path. Segments of length 3 and 5 give starts 0, 3 and the
// total 8.
void PathSpline::BuildArcTable() {
    segmentStart_.clear();
    samples_.clear();
    if (points_.size() < 2) return;
    const size_t segments = closed_ ? points_.size() : points_.size() - 1;
    float total = 0.0f;
    segmentStart_.reserve(segments + 1);
    samples_.reserve(segments * (kSamplesPerSegment + 1));
    for (size_t s = 0; s < segments; ++s) {
        segmentStart_.push_back(total);
        float length = 0.0f;
        Vec3 prev = PointOnSegment(s, 0.0f);
        samples_.push_back(0.0f);
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 p = PointOnSegment(s, static_cast<float>(k) / kSamplesPerSegment);
            length += glm::length(p - prev);
            samples_.push_back(length);
            prev = p;
        }
        total += length;
    }
    segmentStart_.push_back(total);
}

float PathSpline::LengthAtPoint(int index) const {
    if (segmentStart_.empty()) return 0.0f;
    // A closed path accepts index PointCount() too, which is the end of the closing segment.
    if (index < 0 || static_cast<size_t>(index) >= segmentStart_.size()) return Length();
    return segmentStart_[static_cast<size_t>(index)];
}

Vec3 PathSpline::PointAtLength(float s) const {
    if (points_.empty()) return Vec3(0.0f);
    if (segmentStart_.empty()) return points_[0];
    s = std::clamp(s, 0.0f, Length());
    // The segment whose range holds s: the last start that is <= s, skipping empty segments.
    auto it = std::upper_bound(segmentStart_.begin(), segmentStart_.end() - 1, s);
    size_t seg = static_cast<size_t>(std::max<long>(0, (it - segmentStart_.begin()) - 1));
    const float local = s - segmentStart_[seg];
    const float* table = &samples_[seg * (kSamplesPerSegment + 1)];
    const float segLength = table[kSamplesPerSegment];
    if (segLength <= 0.0f) return PointOnSegment(seg, 0.0f);
    // Finds the first sample at or beyond the local length and interpolates from the one before
    // it; the clamp to 1 keeps k - 1 valid when local is 0. On a straight segment of length 8 the
    // samples are 0.25 apart, so local 1.1 gives k = 5, f = 0.4 and u = 4.4 / 32 = 0.1375.
    const float* hit = std::lower_bound(table, table + kSamplesPerSegment + 1, local);
    const long k = std::clamp<long>(hit - table, 1, kSamplesPerSegment);
    const float l0 = table[k - 1];
    const float l1 = table[k];
    const float f = l1 > l0 ? (local - l0) / (l1 - l0) : 0.0f;
    const float u = (static_cast<float>(k - 1) + f) / kSamplesPerSegment;
    return PointOnSegment(seg, u);
}

}  // namespace engine
