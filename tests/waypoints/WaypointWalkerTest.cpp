/*
 * Walks figures along short paths with WaypointWalker and checks where they are, which messages
 * they sent and in which frame. Walker() sets up a figure on a fresh path, a test changes its
 * options before the first frame, and the fixture then steps the engine by 1/60 s until a number
 * of arrivals or a standstill. Times are read from the frame stamps in recorder_, which belongs to
 * the walker made last. Without a stop, a waypoint's message comes in the frame in which the
 * walker sets off again, so it is then one frame's walk past the waypoint; several checks allow
 * for that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Log.h"
#include "waypoints/WalkerTestFixture.h"
#include "waypoints/WaypointWalker.h"

using namespace engine;
using game::MessageOptions;
using game::WaypointWalker;
using LoopType = WaypointWalker::LoopType;
using TimeValue = WaypointWalker::TimeValue;

namespace {
// At the default speed of 5, each 10-unit segment takes 2 s, or 120 frames; many expected values
// below rest on this.
const std::vector<Vec3> kThree = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(20, 0, 0)};
}  // namespace

class WaypointWalkerTest : public WalkerTestFixture {
protected:
    // MakeWalker puts the figure at the origin and makes the path straight, so distances along it
    // are plain differences of coordinates. The speed stays at its default of 5. MarkArrivals
    // gives waypoint i a message carrying i, which is what Order() returns later.
    WaypointWalker& Walker(const std::vector<Vec3>& points, LoopType loop) {
        WaypointWalker& w = MakeWalker<WaypointWalker>(MakePath(points));
        w.looptype = loop;
        w.walkAnim = "Walk";
        w.idleAnim = "Idle";
        MarkArrivals(w, points.size());
        return w;
    }
    Vec3 Position(const WaypointWalker& w) const { return w.GetTransform().Position(); }
};

TEST_F(WaypointWalkerTest, NewWalkerHasTheGivenDefaults) {
    GameObject* g = GetScene().CreateObject("Fresh");
    // Added by hand and not through Walker(), which would overwrite the path type, loop type and
    // messages checked here.
    auto* w = g->AddComponent<WaypointWalker>();
    EXPECT_EQ(w->pathtype, PathType::Curved);
    EXPECT_EQ(w->looptype, LoopType::loop);
    EXPECT_EQ(w->timeValue, TimeValue::speed);
    EXPECT_EQ(w->speed, 5.0f);
    EXPECT_TRUE(w->_messages.empty());
    EXPECT_EQ(w->easetype, Ease::Linear);
    EXPECT_FALSE(w->onStart);
    EXPECT_EQ(w->currentPoint, 0);
}

TEST_F(WaypointWalkerTest, WaitsForStartPeopleWalkUnlessItStartsByItself) {
    WaypointWalker& waiting = Walker(kThree, LoopType::none);
    Run(1.0);
    EXPECT_EQ(Position(waiting), Vec3(0.0f));
    EXPECT_FALSE(waiting.IsWalking());
    waiting.GetGameObject().SendMessage("StartPeopleWalk");
    Run(1.0);
    // One second at speed 5 is 5 units. The tolerance of 0.1 is a little more than one frame's
    // walk, 5/60 or about 0.083.
    EXPECT_NEAR(Position(waiting).x, 5.0f, 0.1f);

    // From here recorder_ belongs to this second walker, so the message check at the end says
    // nothing about the first one, which is still walking.
    WaypointWalker& self = Walker(kThree, LoopType::none);
    self.onStart = true;
    Run(1.0);
    EXPECT_NEAR(Position(self).x, 5.0f, 0.1f);
    // A started walker ignores further start requests (they would fight the walk under way).
    self.StartPeopleWalk();
    self.StartMove();
    // This brings the total to 120 frames, exactly one segment. Waypoint 1's message would come in
    // frame 121, so the list must still hold the single 0.
    Run(1.0);
    EXPECT_NEAR(Position(self).x, 10.0f, 0.1f);
    // A second walk would have put it back at waypoint 0 and sent its messages again.
    EXPECT_EQ(recorder_->Order(), std::vector<int>{0});
}

TEST_F(WaypointWalkerTest, NoneWalkerStopsAtAWaypointAndEndsIdle) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    w.StopAtPoint = {0.0f, 2.0f};  // shorter than the path: filled with zeros
    w.onStart = true;
    Run(1.0);
    EXPECT_EQ(w.LastPlayedClip(), "Walk");
    const int toFirst = FramesUntil([&] { return recorder_->arrivals.size() == 2; });
    EXPECT_EQ(Position(w), Vec3(10, 0, 0));
    EXPECT_EQ(w.LastPlayedClip(), "Idle");
    // While the walker stands, x stays at exactly 10, so the first larger value marks the end of
    // the stop.
    const int standing = FramesUntil([&] { return Position(w).x > 10.0f; });
    EXPECT_EQ(w.LastPlayedClip(), "Walk");
    const int toLast = FramesUntil([&] { return !w.IsWalking(); });
    EXPECT_EQ(toFirst, 61);         // 2 s a segment at speed 5 (1 s ran before)
    EXPECT_NEAR(standing, 120, 1);  // the 2 s stop
    EXPECT_NEAR(toLast, 120, 1);
    EXPECT_EQ(Position(w), Vec3(20, 0, 0));
    EXPECT_EQ(w.LastPlayedClip(), "Idle");
    EXPECT_EQ(recorder_->Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(w.StopAtPoint.size(), 3u);
    EXPECT_EQ(w.tween, nullptr);
    Run(2.0);
    EXPECT_EQ(Position(w), Vec3(20, 0, 0));
}

struct PaceCase {
    TimeValue mode;
    float speed;
    Ease ease;
    std::vector<Vec3> points;
    // Segment k runs from points[k] to points[k + 1], so it must be below the number of points
    // less one.
    int segment;         ///< the segment measured
    int expectedFrames;  ///< its length of time in frames
    // For an eased segment this is the easing at 0.5: InQuad gives 0.5 * 0.5 = 0.25 and OutQuad
    // gives 1 - 0.25 = 0.75.
    float halfwayShare;  ///< share of the segment covered at half its time
};

// GoogleTest finds this by the argument's type and uses it to name the case in failure output, in
// place of a dump of the struct's bytes.
void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << (c.mode == TimeValue::speed ? "speed " : "time ") << c.speed << ", segment " << c.segment << " in "
        << c.expectedFrames << " frames";
}

class WalkerPace : public WaypointWalkerTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(WalkerPace, SegmentTakesItsShareOfThePath) {
    const PaceCase c = GetParam();
    WaypointWalker& w = Walker(c.points, LoopType::none);
    w.timeValue = c.mode;
    w.speed = c.speed;
    w.easetype = c.ease;
    w.onStart = true;
    const size_t k = static_cast<size_t>(c.segment);
    FramesUntil([&] { return recorder_->arrivals.size() == k + 1; });
    const std::uint64_t left = recorder_->arrivals[k].frame;
    // The walker has already gone one frame when waypoint k's message is noted, so one frame fewer
    // is run to reach half the time. With 120 expected frames, 59 more make 60.
    Frames(c.expectedFrames / 2 - 1);
    const float along = Distance(Position(w), c.points[k]) / Distance(c.points[k + 1], c.points[k]);
    EXPECT_NEAR(along, c.halfwayShare, 0.01f);
    FramesUntil([&] { return recorder_->arrivals.size() == k + 2; });
    EXPECT_EQ(static_cast<int>(recorder_->arrivals[k + 1].frame - left), c.expectedFrames);
}

// The long segments follow from the same rules: 90 units at 20 units a second take 4.5 s or 270
// frames, and 90 of 100 units in a 10 s walk take 9 s or 540 frames.
INSTANTIATE_TEST_SUITE_P(
    Modes, WalkerPace,
    ::testing::Values(
        // Speed mode: 5 units a second, 10 units take 2 s and stay linear whatever the easing says.
        PaceCase{TimeValue::speed, 5.0f, Ease::InQuad, {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(30, 0, 0)}, 0, 120, 0.5f},
        PaceCase{TimeValue::speed, 20.0f, Ease::Linear, {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(100, 0, 0)}, 1, 270, 0.5f},
        // Time mode: 10 s for a 100-unit path, so 10 units take 1 s, eased within the segment.
        PaceCase{TimeValue::time, 10.0f, Ease::InQuad, {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(100, 0, 0)}, 0, 60, 0.25f},
        PaceCase{TimeValue::time, 10.0f, Ease::OutQuad, {Vec3(0, 0, 0), Vec3(90, 0, 0), Vec3(100, 0, 0)}, 1, 60, 0.75f},
        PaceCase{TimeValue::time, 10.0f, Ease::Linear, {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(100, 0, 0)}, 1, 540, 0.5f}));

struct SpeedChangeCase {
    TimeValue mode;
    float start;
    // In time mode this is a duration for the whole path, so a larger number slows the walker:
    // going from 4 to 8 takes a 10-unit segment from 60 frames to 120.
    float changeTo;
    int framesBefore;  ///< a segment at the start pace
    int framesAfter;   ///< the segment under way when the pace changed
};

void PrintTo(const SpeedChangeCase& c, std::ostream* os) {
    *os << (c.mode == TimeValue::speed ? "speed " : "time ") << c.start << " changed to " << c.changeTo;
}

class WalkerSpeedChange : public WaypointWalkerTest, public ::testing::WithParamInterface<SpeedChangeCase> {};

TEST_P(WalkerSpeedChange, ChangeSpeedScalesThePaceOfTheRunningTween) {
    const SpeedChangeCase c = GetParam();
    // 10-unit segments on a 40-unit path.
    WaypointWalker& w = Walker({Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(20, 0, 0), Vec3(30, 0, 0), Vec3(40, 0, 0)},
                               LoopType::none);
    w.timeValue = c.mode;
    w.speed = c.start;
    w.onStart = true;
    // The third message is waypoint 2's. The segment from 1 to 2 thus lies wholly at the old pace
    // and is the one measured, and the change below falls on the segment from 2 to 3.
    FramesUntil([&] { return recorder_->arrivals.size() == 3; });
    EXPECT_EQ(static_cast<int>(recorder_->arrivals[2].frame - recorder_->arrivals[1].frame), c.framesBefore);
    w.GetGameObject().SendMessage("ChangeSpeed", c.changeTo);
    EXPECT_EQ(w.speed, c.changeTo);
    // originSpeed keeps the starting value after the change, while speed takes the new one.
    EXPECT_EQ(w.originSpeed, c.start);
    FramesUntil([&] { return recorder_->arrivals.size() == 4; });
    // That segment had walked one frame at the old pace.
    EXPECT_NEAR(static_cast<double>(recorder_->arrivals[3].frame - recorder_->arrivals[2].frame), c.framesAfter, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, WalkerSpeedChange,
                         ::testing::Values(SpeedChangeCase{TimeValue::speed, 5.0f, 10.0f, 120, 60},
                                           SpeedChangeCase{TimeValue::speed, 5.0f, 2.5f, 120, 240},
                                           SpeedChangeCase{TimeValue::time, 4.0f, 8.0f, 60, 120},
                                           SpeedChangeCase{TimeValue::time, 4.0f, 2.0f, 60, 30}));

TEST_F(WaypointWalkerTest, PingPongSendsItsEndMessagesOncePerTurn) {
    // Eleven messages cover two and a half journeys there and back. A turning point that sent its
    // message twice would show as 2, 2 or 0, 0 in the order.
    WaypointWalker& w = Walker(kThree, LoopType::pingPong);
    w.onStart = true;
    FramesUntil([&] { return recorder_->arrivals.size() == 11; });
    EXPECT_EQ(recorder_->Order(), (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2}));
    // Messages come as the walker sets off again: it has walked one frame since.
    EXPECT_NEAR(Position(w).x, 20.0f - 5.0f / 60.0f, 1e-3f);
    // A turn takes no time beyond the segments: 2 s for each of the 10 segments walked.
    EXPECT_EQ(recorder_->arrivals.back().frame - recorder_->arrivals.front().frame, 10u * 120u);
}

TEST_F(WaypointWalkerTest, PingPongKeepsAChangedPaceAfterTurning) {
    WaypointWalker& w = Walker(kThree, LoopType::pingPong);
    w.onStart = true;
    Frames(2);
    w.ChangeSpeed(10.0f);
    FramesUntil([&] { return recorder_->arrivals.size() == 5; });
    // On the way back (a new tween) the walker keeps the doubled pace: 1 s a segment.
    EXPECT_EQ(recorder_->arrivals[4].frame - recorder_->arrivals[3].frame, 60u);
    // This segment, from waypoint 2 to 1, is the first after the turn; the one checked above it
    // leads on from 1 to 0. At 10 units a second both take 60 frames.
    EXPECT_EQ(recorder_->arrivals[3].frame - recorder_->arrivals[2].frame, 60u);
}

TEST_F(WaypointWalkerTest, StopsAtTheTurningPointOfAPingPongOncePerTurn) {
    WaypointWalker& w = Walker(kThree, LoopType::pingPong);
    // Only the two ends have a stop, so gaps that begin at waypoint 0 or 2 last 60 + 120 = 180
    // frames, and those that begin at waypoint 1 last 120.
    w.StopAtPoint = {1.0f, 0.0f, 1.0f};
    w.onStart = true;
    FramesUntil([&] { return recorder_->arrivals.size() == 6; });
    std::vector<std::uint64_t> gaps;
    for (size_t i = 1; i < recorder_->arrivals.size(); ++i) {
        gaps.push_back(recorder_->arrivals[i].frame - recorder_->arrivals[i - 1].frame);
    }
    // Leaving waypoint 0 and 2 costs the 1 s stop once, on top of the 2 s segment.
    ASSERT_EQ(gaps.size(), 5u);
    EXPECT_NEAR(static_cast<double>(gaps[0]), 180.0, 1.0);
    EXPECT_EQ(gaps[1], 120u);
    EXPECT_NEAR(static_cast<double>(gaps[2]), 180.0, 1.0);
    EXPECT_EQ(gaps[3], 120u);
    EXPECT_NEAR(static_cast<double>(gaps[4]), 180.0, 1.0);
}

struct RandomCase {
    int start;
    unsigned seed;
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << "from point " << c.start << ", seed " << c.seed; }

class WalkerRandomTour : public WaypointWalkerTest, public ::testing::WithParamInterface<RandomCase> {};

// Reads the tours back from the message order. Consecutive tours share a waypoint, the end of one
// being the start of the next, so with 5 points a tour adds 4 messages and 6 tours give 6 * 4 + 1
// = 25.
TEST_P(WalkerRandomTour, EachTourStartsWhereTheWalkerStandsAndVisitsTheOthersOnce) {
    const RandomCase c = GetParam();
    const std::vector<Vec3> five = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(0, 0, 10), Vec3(5, 0, 20)};
    WaypointWalker& w = Walker(five, LoopType::random);
    // A fixed seed makes the tours repeatable, so a failing case can be run again with the same
    // order.
    w.rand.seed(c.seed);
    w.currentPoint = c.start;
    w.speed = 50.0f;
    w.onStart = true;
    Frames(1);
    // One frame at speed 50 covers about 0.83 units, and the points lie at least 10 apart, so a
    // distance below 1 fits no other waypoint. The figure was made at the origin, so for the other
    // starting points it must have been placed there.
    EXPECT_LT(Distance(Position(w), five[static_cast<size_t>(c.start)]), 1.0f) << "sets off from where it stands";
    // A tour sends the messages of the waypoint it starts at and of each waypoint it
    // walks on from; the waypoint it ends at is where the next tour starts.
    const size_t tours = 6;
    const size_t n = five.size();
    FramesUntil([&] { return recorder_->arrivals.size() == tours * (n - 1) + 1; });
    const std::vector<int> order = recorder_->Order();
    // This must stop the test when messages are missing, because the iterators below would
    // otherwise run past the end of the list.
    ASSERT_EQ(order.size(), tours * (n - 1) + 1);
    EXPECT_EQ(order[0], c.start);
    for (size_t t = 0; t < tours; ++t) {
        // Tour t covers the n entries from t * (n - 1): entries 0 to 4, then 4 to 8, up to 20 to
        // 24. A set of n different numbers means that no waypoint was visited twice.
        const auto first = order.begin() + static_cast<long>(t * (n - 1));
        const std::set<int> visited(first, first + static_cast<long>(n));
        EXPECT_EQ(visited.size(), n) << "tour " << t;
    }
    EXPECT_EQ(w.currentPoint, order.back());
}

INSTANTIATE_TEST_SUITE_P(Seeds, WalkerRandomTour,
                         ::testing::Values(RandomCase{0, 1u}, RandomCase{2, 7u}, RandomCase{4, 12345u},
                                           RandomCase{3, 99u}));

TEST_F(WaypointWalkerTest, MoveToPathWalksOntoTheFirstWaypointFirst) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    // The figure stands 10 units from waypoint 0, at right angles to the path. The way onto the
    // path therefore shows in z and the walk along it in x.
    w.GetTransform().SetPosition(Vec3(0, 0, -10));
    w.moveToPath = true;
    w.carStartForWait = 1.0f;
    w.onStart = true;
    Run(1.0);
    EXPECT_EQ(Position(w), Vec3(0, 0, -10)) << "waits before walking onto the path";
    Run(1.0);
    EXPECT_NEAR(Position(w).z, -5.0f, 0.1f);
    EXPECT_NEAR(Position(w).x, 0.0f, 1e-3f);
    // Two seconds have run: one waiting and one walking 5 of the 10 units. The other 5 take 60
    // frames, and waypoint 0's message comes one frame later, as the walker sets off along the
    // path.
    const int toPath = FramesUntil([&] { return !recorder_->arrivals.empty(); });
    EXPECT_NEAR(toPath, 61, 1);
    EXPECT_NEAR(Position(w).x, 5.0f / 60.0f, 1e-3f) << "set off along the path from waypoint 0";
    EXPECT_NEAR(Position(w).z, 0.0f, 1e-3f);
    EXPECT_FALSE(w.moveToPath);
    FramesUntil([&] { return !w.IsWalking(); });
    EXPECT_EQ(recorder_->Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Position(w), kThree[2]);
}

TEST_F(WaypointWalkerTest, LoopWithClosedPathWalksTheClosingSegment) {
    // The three points form a right angle, so the way from the last back to the first is the
    // diagonal, sqrt(200) units. At speed 10 it takes about 85 frames, where a jump would take
    // none.
    WaypointWalker& w = Walker({Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)}, LoopType::loop);
    w.closePath = true;
    w.speed = 10.0f;
    w.onStart = true;
    FramesUntil([&] { return recorder_->arrivals.size() == 7; });
    EXPECT_EQ(recorder_->Order(), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    // The closing segment (about 14.1 units) is walked, not jumped.
    const std::uint64_t closing = recorder_->arrivals[3].frame - recorder_->arrivals[2].frame;
    EXPECT_NEAR(static_cast<double>(closing), std::sqrt(200.0) / 10.0 * 60.0, 1.5);
}

TEST_F(WaypointWalkerTest, LoopWithoutClosedPathGoesBackToTheStartAtOnce) {
    WaypointWalker& w = Walker(kThree, LoopType::loop);
    // The stop keeps the walker standing at waypoint 0 when its message comes, so its position can
    // be compared exactly. Half a second later it is still inside that 1 s stop.
    w.StopAtPoint = {1.0f, 0.0f, 0.0f};
    w.onStart = true;
    FramesUntil([&] { return recorder_->arrivals.size() == 4; });
    // The end of a pass sends the last waypoint's messages, the next pass those of waypoint 0.
    EXPECT_EQ(recorder_->Order(), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(recorder_->arrivals[3].frame, recorder_->arrivals[2].frame);
    EXPECT_EQ(Position(w), kThree[0]) << "stands at waypoint 0 for its stop";
    EXPECT_EQ(w.LastPlayedClip(), "Idle");
    Run(0.5);
    EXPECT_EQ(Position(w), kThree[0]);
}

TEST_F(WaypointWalkerTest, PauseHoldsAndResumeGoesOn) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    w.onStart = true;
    Run(1.0);
    w.GetGameObject().SendMessage("Pause");
    EXPECT_TRUE(w.waiting);
    EXPECT_EQ(w.LastPlayedClip(), "Idle");
    const Vec3 held = Position(w);
    // Three seconds would be enough to finish the remaining 15 units of the path, so an unchanged
    // position shows that the walk is held.
    Run(3.0);
    EXPECT_EQ(Position(w), held);
    EXPECT_TRUE(w.tween->IsPaused());
    w.GetGameObject().SendMessage("Resume");
    EXPECT_EQ(w.LastPlayedClip(), "Walk");
    Run(1.0);
    EXPECT_NEAR(Position(w).x, 10.0f, 0.1f);
}

TEST_F(WaypointWalkerTest, PauseDuringAStopHoldsUntilResume) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    w.StopAtPoint = {0.0f, 1.0f, 0.0f};
    w.onStart = true;
    FramesUntil([&] { return recorder_->arrivals.size() == 2; });
    w.Pause();
    // The pause outlasts the 1 s stop, which must not set the walker going by itself when it runs
    // out.
    Run(3.0);
    EXPECT_EQ(Position(w), kThree[1]);
    w.Resume();
    Run(1.0);
    // A full second of walking, 5 units from waypoint 1, shows that no rest of the stop is waited
    // out after Resume. The tolerance allows about two frames.
    EXPECT_NEAR(Position(w).x, 15.0f, 0.2f);
}

// Tells three endings apart on one walker: Stop drops the tween and path and leaves the figure
// where it is, Reset then puts it back at waypoint 0, from where StartMove works again, and Kill
// ends the new walk for good.
TEST_F(WaypointWalkerTest, StopResetAndKill) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    w.onStart = true;
    Run(3.0);
    w.GetGameObject().SendMessage("Stop");
    EXPECT_FALSE(w.IsWalking());
    EXPECT_EQ(w.tween, nullptr);
    EXPECT_FALSE(w.plugPath.has_value());
    EXPECT_EQ(w.LastPlayedClip(), "Idle");
    const Vec3 stopped = Position(w);
    Run(2.0);
    EXPECT_EQ(Position(w), stopped);

    w.GetGameObject().SendMessage("Reset");
    EXPECT_EQ(w.currentPoint, 0);
    EXPECT_EQ(Position(w), kThree[0]);

    w.StartMove();
    Run(1.0);
    w.GetGameObject().SendMessage("Kill");
    const Vec3 killed = Position(w);
    Run(5.0);
    EXPECT_EQ(Position(w), killed) << "a killed walker does not go on";
    // The first walk got 15 units along and sent 0 and 1. The second was killed after 5 units, so
    // it adds only another 0.
    EXPECT_EQ(recorder_->Order(), (std::vector<int>{0, 1, 0}));
}

TEST_F(WaypointWalkerTest, ResetOfAWalkerThatNeverStartedDoesNotMoveIt) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    w.GetTransform().SetPosition(Vec3(3, 4, 5));
    w.Reset();
    EXPECT_EQ(Position(w), Vec3(3, 4, 5));
}

TEST_F(WaypointWalkerTest, SetPathStartsAfreshOnTheNewPath) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    w.onStart = true;
    // Leaves the walker in the middle of the second segment, so a walk is under way when the path
    // is replaced.
    Run(3.0);
    game::PathManager& other = MakePath({Vec3(0, 0, 50), Vec3(0, 0, 60)}, "Other");
    w.SetPath(&other);
    EXPECT_EQ(w.currentPoint, 0);
    Frames(1);
    // One frame after the change it is one step past the new path's first point, so it was placed
    // there and did not walk across from the old path.
    EXPECT_NEAR(Position(w).z, 50.0f + 5.0f / 60.0f, 1e-3f);
    FramesUntil([&] { return !w.IsWalking(); });
    EXPECT_EQ(Position(w), Vec3(0, 0, 60));
}

// Covers who receives a waypoint's messages and what happens to slots that cannot be delivered.
// Both recorders on the walker's object must get the note, the one on its child must get nothing,
// and neither an empty slot nor a message without a receiver may hold up the others.
TEST_F(WaypointWalkerTest, MessagesGoToEveryComponentOfTheWalkersOwnObjectWithTheirArguments) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    GameObject* child = GetScene().CreateObject("Child", &w.GetGameObject());
    auto* childRecorder = child->AddComponent<ArrivalRecorder>();
    auto* second = w.GetGameObject().AddComponent<ArrivalRecorder>();
    w._messages.resize(1);  // shorter than the path: filled up with empty slots
    // Slot 0 already holds waypoint 0's "Arrive" from MarkArrivals, so the slots added below start
    // at 1.
    MessageOptions& m = w._messages[0];
    m.AddSlot();  // slot 1: no message text, sends nothing
    m.AddSlot();
    m.message[2] = "Note";
    m.type[2] = MessageOptions::ValueType::Text;
    m.text[2] = "hello";
    m.AddSlot();
    m.message[3] = "NobodyHasThis";
    w.onStart = true;
    Frames(2);
    EXPECT_EQ(w._messages.size(), 3u);
    EXPECT_EQ(w._messages[1].SlotCount(), 1u);
    EXPECT_EQ(recorder_->Order(), std::vector<int>{0});
    EXPECT_EQ(recorder_->notes, std::vector<std::string>{"hello"});
    EXPECT_EQ(second->notes, std::vector<std::string>{"hello"});
    EXPECT_TRUE(childRecorder->arrivals.empty());
    EXPECT_TRUE(childRecorder->notes.empty());
}

TEST_F(WaypointWalkerTest, TooLongMessageListIsCutToThePath) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    MarkArrivals(w, 5);
    w.onStart = true;
    // A walker is not yet walking before its first frame, so without this frame the wait below
    // would end at once.
    Frames(1);
    FramesUntil([&] { return !w.IsWalking(); });
    EXPECT_EQ(w._messages.size(), 3u);
    EXPECT_EQ(recorder_->Order(), (std::vector<int>{0, 1, 2}));
}

TEST_F(WaypointWalkerTest, MissingOrShortPathIsLoggedAndNothingMoves) {
    LogCapture log;
    GameObject* g = GetScene().CreateObject("Lonely");
    auto* lonely = g->AddComponent<WaypointWalker>();
    lonely->onStart = true;
    // The only waypoint lies away from the figure, which stands at the origin. Being moved onto it
    // would therefore show in the position check as well.
    WaypointWalker& shortPath = Walker({Vec3(5, 0, 0)}, LoopType::none);
    shortPath.onStart = true;
    Run(1.0);
    // A second request to start must not log the short path again; the count below stays at 1.
    shortPath.StartMove();
    EXPECT_EQ(log.Count("Lonely has no path! Please set Path Container."), 1);
    EXPECT_EQ(log.Count("Figure cannot walk a path of fewer than two waypoints."), 1);
    EXPECT_EQ(shortPath.GetTransform().Position(), Vec3(0.0f));
    EXPECT_FALSE(shortPath.IsWalking());
}

TEST_F(WaypointWalkerTest, FreezesAtTimeScaleZero) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    w.StopAtPoint = {0.0f, 1.0f, 0.0f};
    w.onStart = true;
    // Time is halted just as the 1 s stop at waypoint 1 begins, so the stop is still to be waited
    // out afterwards. Of the 2 s run at normal scale, one goes to the stop and one to walking 5
    // units.
    FramesUntil([&] { return recorder_->arrivals.size() == 2; });
    engine_.Clock().SetTimeScale(0.0);
    Run(5.0);
    EXPECT_EQ(Position(w), kThree[1]) << "the stop's clock stands still too";
    engine_.Clock().SetTimeScale(1.0);
    Run(2.0);
    EXPECT_NEAR(Position(w).x, 15.0f, 0.2f);
}

TEST_F(WaypointWalkerTest, CurvedPathPassesThroughTheRaisedWaypointsFacingAlong) {
    const std::vector<Vec3> bend = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(20, 0, 10)};
    WaypointWalker& w = Walker(bend, LoopType::none);
    w.pathtype = PathType::Curved;
    // Lifts the walk by 1 above the waypoints, which is why the checks below add (0, 1, 0) and
    // expect y = 1.
    w.sizeToAdd = 1.0f;
    w.orientToPath = true;
    w.lockAxis = Axes::X | Axes::Z;
    w.onStart = true;
    Frames(1);
    EXPECT_NEAR(w.GetTransform().Forward().x, 1.0f, 0.05f) << "faces the next waypoint";
    for (size_t k = 1; k < bend.size(); ++k) {
        FramesUntil([&] { return recorder_->arrivals.size() == k + 1; });
        // The message comes as the walker sets off again from the waypoint (one frame of 5/60 units).
        EXPECT_LT(Distance(Position(w), bend[k] + Vec3(0, 1, 0)), 0.09f) << "waypoint " << k;
        EXPECT_NEAR(Position(w).y, 1.0f, 1e-4f);
    }
    FramesUntil([&] { return !w.IsWalking(); });
    EXPECT_NEAR(w.GetTransform().Forward().y, 0.0f, 1e-3f);
}

struct ClipCase {
    bool crossfade;
    // At 60 frames a second, 12 frames make a fade of 0.2 s.
    int framesToFullWeight;  ///< frames after a switch until the new clip has full weight (0: at once)
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << (c.crossfade ? "crossfade" : "cut"); }

class WalkerClips : public WaypointWalkerTest, public ::testing::WithParamInterface<ClipCase> {};

// Runs the same walk with and without blending. The switch watched is the one from Walk to Idle at
// waypoint 1, whose 1 s stop is longer than the 12-frame fade, so Idle reaches full weight before
// Walk is wanted again.
TEST_P(WalkerClips, PlaysWalkAndIdleOnTheFiguresAnimationPlayer) {
    const ClipCase c = GetParam();
    WaypointWalker& w = Walker(kThree, LoopType::none);
    GameObject* body = GetScene().CreateObject("Body", &w.GetGameObject());
    auto* player = body->AddComponent<Animation>();  // on a child: found at start
    for (const char* name : {"Walk", "Idle"}) {
        auto clip = std::make_shared<AnimationClip>(name, WrapMode::Loop);
        // The scale stays at 1 in both keyframes, so the clips have something to play without
        // altering the figure.
        clip->AddTrack("", TrackProperty::Scale, {Keyframe{0.0, Vec3(1.0f)}, Keyframe{1.0, Vec3(1.0f)}});
        player->AddClip(clip);
    }
    w.crossfade = c.crossfade;
    w.StopAtPoint = {0.0f, 1.0f, 0.0f};
    w.onStart = true;
    Frames(1);
    EXPECT_EQ(w.anim.Get(), player);
    EXPECT_TRUE(player->IsPlaying("Walk"));
    FramesUntil([&] { return recorder_->arrivals.size() == 2; });
    EXPECT_TRUE(player->IsPlaying("Idle"));
    if (c.framesToFullWeight > 0) {
        // One frame before the end of the fade both clips must still count; the frame after that
        // completes it.
        Frames(c.framesToFullWeight - 1);
        EXPECT_LT(player->Weight("Idle"), 1.0f);
        EXPECT_GT(player->Weight("Walk"), 0.0f);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(player->Weight("Idle"), 1.0f);
    FramesUntil([&] { return !w.IsWalking(); });
    EXPECT_TRUE(player->IsPlaying("Idle"));
}

INSTANTIATE_TEST_SUITE_P(Blending, WalkerClips,
                         ::testing::Values(ClipCase{false, 0}, ClipCase{true, 12}));

TEST_F(WaypointWalkerTest, FinishedWalkerStartedAgainWalksWithoutRunningPastItsLists) {
    WaypointWalker& w = Walker(kThree, LoopType::none);
    w.StopAtPoint = {0.0f, 0.0f, 0.5f};
    w.onStart = true;
    Frames(1);
    FramesUntil([&] { return !w.IsWalking(); });
    // The walker is left standing on the last waypoint, so the next start has no segment ahead of
    // it. That is the case this test is about.
    EXPECT_EQ(w.currentPoint, 2);
    // The doors closing start every walker of the train once more.
    w.onStart = false;
    w.StartPeopleWalk();
    EXPECT_TRUE(w.IsWalking());
    // The wait ends after 3600 frames even if the walk does not, which is why IsWalking() is
    // checked again below.
    FramesUntil([&] { return !w.IsWalking(); }, 60 * 60);
    EXPECT_FALSE(w.IsWalking());
    // Waypoints past the end of the path have no messages and no stops.
    EXPECT_EQ(recorder_->Order(), (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(Position(w), kThree[2]);
    EXPECT_EQ(w.LastPlayedClip(), "Idle");
}
