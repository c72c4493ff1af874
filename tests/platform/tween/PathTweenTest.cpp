/*
 * Plays objects along point paths and checks where they are after a counted number of 1/60 s
 * frames. Most tests build a paused, kept tween, start a stretch of it with PlayPart or PlayWhole,
 * then step frames until the returned completion is done or a chosen time has passed. Expected
 * values follow from segment lengths and pace, so changing the points in LinePath changes the
 * numbers in many tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenTestFixture.h"

using namespace engine;

namespace {

/// Points along x at 0, 10, 30 and 60: segments of 10, 20 and 30 units.
PathTweenOptions LinePath(bool speedBased, double value) {
    PathTweenOptions o;
    o.points = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(30, 0, 0), Vec3(60, 0, 0)};
    o.type = PathType::Straight;
    o.speedBased = speedBased;
    // Units per second when speedBased is set, otherwise the seconds the whole path takes.
    o.value = value;
    return o;
}

TweenParams Kept(Ease ease = Ease::Linear) {
    TweenParams p;
    p.ease = ease;
    // Paused, so nothing moves until a part is played. Without autoKill the tween outlives the end
    // of a part.
    p.paused = true;
    p.autoKill = false;
    return p;
}

}  // namespace

class PathTweenTest : public TweenTestFixture {
protected:
    // Counts the frames stepped until the completion is done, 0 if it already is. The limit turns
    // a tween that never ends into a failed comparison instead of a hang.
    int FramesToFinish(const Completion& c, int limit = 100000) {
        int n = 0;
        while (!c->IsDone() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

// One stretch of LinePath. A from of -1 means the start of the path and a to of -1 its end.
struct PartCase {
    bool speedBased;
    double value;
    int from;
    int to;
    int expectedFrames;
    float endX;
};

void PrintTo(const PartCase& c, std::ostream* os) {
    *os << (c.speedBased ? "speed " : "time ") << c.value << " from point " << c.from << " to " << c.to;
}

class PathTweenParts : public PathTweenTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(PathTweenParts, PartKeepsThePaceOfTheWholePath) {
    const PartCase c = GetParam();
    GameObject& g = MakeObject("walker");
    auto t = tweens_->Path(g, LinePath(c.speedBased, c.value), Kept());
    ASSERT_NE(t, nullptr);
    Frames(3);
    EXPECT_EQ(g.GetTransform().Position(), Vec3(0.0f)) << "created paused";
    // Frames are distance / pace * 60. In time mode the pace is the whole length over the
    // duration: 60 units in 6 s is 10 units/s, so points 1 to 3, 50 units, take 5 s or 300 frames.
    EXPECT_EQ(FramesToFinish(t->PlayPart(c.from, c.to)), c.expectedFrames);
    EXPECT_NEAR(g.GetTransform().Position().x, c.endX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PathTweenParts,
    ::testing::Values(PartCase{true, 5.0, 0, 1, 120, 10.0f},    // 10 units at 5/s: 2 s
                      PartCase{true, 5.0, 1, 2, 240, 30.0f},    // 20 units: 4 s
                      PartCase{true, 10.0, -1, -1, 360, 60.0f}, // the whole 60 units at 10/s
                      PartCase{false, 6.0, 0, 1, 60, 10.0f},    // 6 s for 60 units: 10 units take 1 s
                      PartCase{false, 6.0, 2, -1, 180, 60.0f},  // the last 30 units: 3 s
                      PartCase{false, 6.0, 1, 3, 300, 60.0f}));

TEST_F(PathTweenTest, EasingSpansThePartInTimeModeAndIsLinearInSpeedMode) {
    GameObject& timed = MakeObject("timed");
    GameObject& paced = MakeObject("paced");
    // 60 units in 12 s is 5 units/s, the same pace as the speed-based tween, so the two differ by
    // easing alone.
    auto t = tweens_->Path(timed, LinePath(false, 12.0), Kept(Ease::InQuad));
    auto s = tweens_->Path(paced, LinePath(true, 5.0), Kept(Ease::InQuad));
    t->PlayPart(1, 2);  // 20 units in 4 s
    s->PlayPart(1, 2);  // 20 units in 4 s, linear whatever the curve
    Run(2.0);
    // Halfway through the part InQuad gives 0.25, so x is 10 + 20 * 0.25 = 15. A curve spread over
    // the whole path would give another value.
    EXPECT_NEAR(timed.GetTransform().Position().x, 10.0f + 20.0f * 0.25f, 1e-2f);
    EXPECT_NEAR(paced.GetTransform().Position().x, 20.0f, 1e-2f);
}

TEST_F(PathTweenTest, ClosingSegmentIsPartOfTheEnd) {
    GameObject& g = MakeObject("loop");
    PathTweenOptions o = LinePath(true, 10.0);
    o.points = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)};
    o.closed = true;
    auto t = tweens_->Path(g, o, Kept());
    // Closing adds the stretch from (10,0,10) back to the first point, sqrt(200) or about 14.14
    // units.
    EXPECT_NEAR(t->Spline().Length(), 20.0f + std::sqrt(200.0f), 1e-3f);
    // With a closed path -1 means back at the first point, so this part is the closing segment
    // alone.
    t->PlayPart(2, -1);
    // Half of 1.414 s rounds to 42 frames, 7 units along the diagonal, so x is about 5.05. The 0.1
    // tolerance covers that rounding.
    Run(std::sqrt(200.0) / 10.0 / 2.0);
    EXPECT_NEAR(g.GetTransform().Position().x, 5.0f, 0.1f);
    EXPECT_NEAR(g.GetTransform().Position().z, 5.0f, 0.1f);
    EXPECT_EQ(FramesToFinish(t->WaitForCompletion()) < 100, true);
    EXPECT_NEAR(glm::length(g.GetTransform().Position()), 0.0f, 1e-3f);
}

TEST_F(PathTweenTest, PathIsAnchoredAtTheObjectWhenItBegins) {
    GameObject& g = MakeObject("offset", Vec3(0, 0, -10));
    auto t = tweens_->Path(g, LinePath(true, 10.0), Kept());
    t->PlayPart(0, 1);
    Frames(1);
    // The first point moved to the object: the first stretch runs from (0,0,-10) to (10,0,0).
    EXPECT_NEAR(t->Spline().Points()[0].z, -10.0f, 1e-5f);
    // One frame covers 10/60 of a unit along a 45 degree diagonal, so z gains that divided by
    // sqrt(2), about 0.118.
    EXPECT_NEAR(g.GetTransform().Position().z, -10.0f + 10.0f / 60.0f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(t->Spline().Points()[1].x, 10.0f, 1e-5f);
}

TEST_F(PathTweenTest, LockedPositionAxesAreLeftAlone) {
    GameObject& g = MakeObject("locked", Vec3(0, 7, 0));
    PathTweenOptions o = LinePath(true, 10.0);
    // The path falls from y = 7 to 0 while x and z advance, so an ignored lock would show at the
    // end as y = 0.
    o.points = {Vec3(0, 7, 0), Vec3(10, 0, 10)};
    o.lockPosition = Axes::Y;
    auto t = tweens_->Path(g, o, Kept());
    FramesToFinish(t->PlayWhole());
    EXPECT_NEAR(g.GetTransform().Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(g.GetTransform().Position().y, 7.0f, 1e-5f);
    EXPECT_NEAR(g.GetTransform().Position().z, 10.0f, 1e-3f);
}

TEST_F(PathTweenTest, OrientsAlongThePathWithLockedAxes) {
    GameObject& free = MakeObject("free");
    GameObject& flat = MakeObject("flat");
    PathTweenOptions o = LinePath(true, 10.0);
    o.points = {Vec3(0, 0, 0), Vec3(10, 10, 0)};  // climbs at 45 degrees towards +x
    o.orientToPath = true;
    auto a = tweens_->Path(free, o, Kept());
    // Changed after the first Path call, so only the second tween is locked. With X and Z held,
    // the object can turn about Y alone and faces level +x on the climbing path.
    o.lockRotation = Axes::X | Axes::Z;
    auto b = tweens_->Path(flat, o, Kept());
    a->PlayWhole();
    b->PlayWhole();
    Run(0.5);
    const Vec3 f = free.GetTransform().Forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(f.y, std::sqrt(0.5f), 1e-3f);
    const Vec3 g = flat.GetTransform().Forward();
    EXPECT_NEAR(g.x, 1.0f, 1e-3f);
    EXPECT_NEAR(g.y, 0.0f, 1e-3f);
}

TEST_F(PathTweenTest, LookAheadTurnsTowardsAPointFurtherOn) {
    GameObject& g = MakeObject("corner");
    PathTweenOptions o = LinePath(true, 10.0);
    o.points = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)};
    o.orientToPath = true;
    o.lookAhead = 0.25f;  // 5 of 20 units ahead
    auto t = tweens_->Path(g, o, Kept());
    t->PlayWhole();
    Run(0.5);  // at (5,0,0): looks at (10,0,0)
    EXPECT_NEAR(g.GetTransform().Forward().x, 1.0f, 1e-3f);
    Run(0.3);  // at (8,0,0): looks at (10,0,3)
    const Vec3 f = g.GetTransform().Forward();
    // Compares angles, so the length of the forward vector does not matter. From (8,0,0) to
    // (10,0,3) the offset is 2 in x and 3 in z.
    EXPECT_NEAR(std::atan2(f.z, f.x), std::atan2(3.0f, 2.0f), 1e-2f);
}

TEST_F(PathTweenTest, TimeScaleChangesThePaceOfARunningPart) {
    GameObject& g = MakeObject("scaled");
    auto t = tweens_->Path(g, LinePath(true, 5.0), Kept());
    t->PlayPart(0, 1);
    // Set after the part has started. The 10 units at 5/s would take 120 frames, and doubling the
    // scale halves that to 60.
    t->SetTimeScale(2.0);
    EXPECT_EQ(FramesToFinish(t->WaitForCompletion()), 60);
}

TEST_F(PathTweenTest, KilledPathPlaysNothing) {
    GameObject& g = MakeObject("killed");
    auto t = tweens_->Path(g, LinePath(true, 5.0), Kept());
    tweens_->Kill(g);
    // The handle can still be called after the kill and returns a completion that can be queried,
    // but it never becomes done. A routine waiting on it would not resume.
    Completion c = t->PlayPart(0, 1);
    Run(5.0);
    EXPECT_FALSE(c->IsDone());
    EXPECT_EQ(g.GetTransform().Position(), Vec3(0.0f));
}

TEST_F(PathTweenTest, TooFewPointsAreRefused) {
    GameObject& g = MakeObject("short");
    PathTweenOptions o = LinePath(true, 5.0);
    // A single point makes no segment, so Path returns a null handle that callers have to check.
    o.points = {Vec3(1, 2, 3)};
    EXPECT_EQ(tweens_->Path(g, o, Kept()), nullptr);
}
