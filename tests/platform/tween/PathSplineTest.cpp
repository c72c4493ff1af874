/*
 * Tests paths through a list of points, addressed by distance travelled and not by a curve
 * parameter. LengthAtPoint turns a point's index into a distance and PointAtLength turns a
 * distance into a position, so the tests often chain the two. Straight paths give exact lengths to
 * compare with; curved ones are checked by bounds, even spacing and the points they must pass
 * through.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/PathSpline.h"

using engine::PathSpline;
using engine::PathType;
using engine::Vec3;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The first corner is not repeated at the end, so `closed` alone decides whether the fourth side
// exists.
const std::vector<Vec3> kSquare = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(0, 0, 10)};

}  // namespace

TEST(PathSpline, StraightPathLengthsAndPoints) {
    const PathSpline open(kSquare, PathType::Straight, false);
    EXPECT_EQ(open.SegmentCount(), 3u);
    EXPECT_FLOAT_EQ(open.Length(), 30.0f);
    EXPECT_FLOAT_EQ(open.LengthAtPoint(2), 20.0f);
    // Index -1 stands for the end of the path.
    EXPECT_FLOAT_EQ(open.LengthAtPoint(-1), 30.0f);
    // 15 units are the whole first side of 10 plus 5 along the second. The 99 below lies past the
    // end and is held at the last point.
    ExpectNear(open.PointAtLength(15.0f), Vec3(10, 0, 5), 1e-4f);
    ExpectNear(open.PointAtLength(99.0f), Vec3(0, 0, 10), 1e-4f);

    const PathSpline closed(kSquare, PathType::Straight, true);
    EXPECT_EQ(closed.SegmentCount(), 4u);
    EXPECT_FLOAT_EQ(closed.Length(), 40.0f);
    EXPECT_FLOAT_EQ(closed.LengthAtPoint(3), 30.0f);
    // The first three sides take 30 units, so 35 is 5 units along the closing side from (0,0,10)
    // back to the start.
    ExpectNear(closed.PointAtLength(35.0f), Vec3(0, 0, 5), 1e-4f);
}

TEST(PathSpline, CurvedPathPassesThroughEveryPoint) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        const PathSpline curve(kSquare, PathType::Curved, closed);
        for (size_t i = 0; i < kSquare.size(); ++i) {
            ExpectNear(curve.PointAtLength(curve.LengthAtPoint(static_cast<int>(i))), kSquare[i], 1e-3f);
        }
        // Corners are rounded: the curve is longer than the straight path.
        const PathSpline straight(kSquare, PathType::Straight, closed);
        EXPECT_GT(curve.Length(), straight.Length());
        // The upper bound catches a curve that swings far out or loops at a corner while still
        // touching every point.
        EXPECT_LT(curve.Length(), straight.Length() * 1.3f);
        if (closed) ExpectNear(curve.PointAtLength(curve.Length()), kSquare[0], 1e-3f);
    }
}

TEST(PathSpline, CurvedPathIsParametrisedByArcLength) {
    const PathSpline curve(kSquare, PathType::Curved, false);
    // Equal steps of length give equal chords, also round the corners.
    const int steps = 120;
    const float step = curve.Length() / steps;
    float shortest = 1e9f;
    float longest = 0.0f;
    for (int k = 0; k < steps; ++k) {
        const float d = glm::length(curve.PointAtLength(step * (k + 1)) - curve.PointAtLength(step * k));
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    // A chord is never longer than its arc, so the longest may exceed a step only by numerical
    // error, while the shortest gets 3% because chords cut across the bends.
    EXPECT_GT(shortest, step * 0.97f);
    EXPECT_LE(longest, step * 1.005f);
}

TEST(PathSpline, CollinearCurvedPathStaysOnTheLine) {
    // Segments of 10 and 20 units make a parameter that is uniform per segment differ from the
    // distance, so uneven pacing would show up here.
    const PathSpline line({Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 30)}, PathType::Curved, false);
    EXPECT_NEAR(line.Length(), 30.0f, 1e-3f);
    EXPECT_NEAR(line.LengthAtPoint(1), 10.0f, 1e-3f);
    for (float s = 0.0f; s <= 30.0f; s += 2.5f) ExpectNear(line.PointAtLength(s), Vec3(0, 0, s), 1e-2f);
}

TEST(PathSpline, RepeatedPointsMakeEmptySegments) {
    const PathSpline p({Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(4, 0, 0)}, PathType::Curved, false);
    EXPECT_FLOAT_EQ(p.LengthAtPoint(1), 0.0f);
    EXPECT_NEAR(p.Length(), 4.0f, 1e-3f);
    const Vec3 mid = p.PointAtLength(2.0f);
    // The repeated point gives a segment of length 0, and dividing by that length would put NaN or
    // infinity into the position.
    EXPECT_TRUE(std::isfinite(mid.x) && std::isfinite(mid.y) && std::isfinite(mid.z));
    ExpectNear(p.PointAtLength(4.0f), Vec3(4, 0, 0), 1e-3f);
}
