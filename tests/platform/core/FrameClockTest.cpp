// Fixed steps, clamping and time scale of the frame clock.

#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/FrameClock.h"

using engine::FrameClock;

namespace {

struct StepCase {
    double frameSeconds;
    int frames;
    int expectedSteps;  ///< total over all frames
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.frames << " frames of " << c.frameSeconds << " s"; }

class FixedStepCount : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepCount, MatchesTheAccumulatedTime) {
    const StepCase c = GetParam();
    FrameClock clock;
    int steps = 0;
    // BeginFrame returns the fixed steps due in this frame. Time short of a whole step stays in
    // the clock, so all frames must go through the same instance.
    for (int i = 0; i < c.frames; ++i) steps += clock.BeginFrame(c.frameSeconds);
    EXPECT_EQ(steps, c.expectedSteps);
}

// The totals are exact although 0.1 and 0.02 have no exact binary form, so no step may be lost to
// rounding. For 1.0 s twice: 0.25 s gives 12 steps and leaves 0.01 s, then 0.26 s gives 13, 25 in
// all.
INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepCount,
                         ::testing::Values(StepCase{0.005, 3, 0},   // not yet a whole step
                                           StepCase{0.005, 4, 1},   // one step every fourth frame
                                           StepCase{0.005, 400, 100},
                                           StepCase{0.02, 1, 1},
                                           StepCase{0.02, 500, 500},
                                           StepCase{0.1, 1, 5},
                                           StepCase{0.1, 30, 150},
                                           StepCase{1.0, 1, 12},    // clamped to 0.25 s: 0.01 s left over
                                           StepCase{1.0, 2, 25},    // the remainder adds up
                                           StepCase{1.0 / 60.0, 60, 50}));

TEST(FrameClockTest, TimeScaleScalesGameTimeButNotRealTime) {
    FrameClock clock;
    clock.SetTimeScale(2.0);
    // 0.1 s at double speed is 0.2 s of game time, or ten steps of 0.02 s.
    EXPECT_EQ(clock.BeginFrame(0.1), 10);
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0.2);
    EXPECT_DOUBLE_EQ(clock.UnscaledDeltaTime(), 0.1);
    clock.SetTimeScale(0.0);
    EXPECT_EQ(clock.BeginFrame(0.1), 0);
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0.0);
    // Both times read 0.2 for different reasons: game time is the one doubled frame and then stood
    // still, while real time is two frames of 0.1 s.
    EXPECT_DOUBLE_EQ(clock.Time(), 0.2);
    EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 0.2);
    clock.SetTimeScale(-1.0);  // refused: treated as frozen
    EXPECT_EQ(clock.TimeScale(), 0.0);
}

TEST(FrameClockTest, ClampsLongFramesButCountsTheirRealTime) {
    FrameClock clock;
    clock.BeginFrame(3.0);
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), FrameClock::kMaximumDeltaTime);
    EXPECT_DOUBLE_EQ(clock.UnscaledDeltaTime(), 3.0);
    EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 3.0);
}

TEST(FrameClockTest, DeltaInsideAFixedStepIsTheFixedStep) {
    FrameClock clock;
    clock.BeginFrame(0.05);
    // Two steps are due in 0.05 s, but only this one is entered, and the count at the end follows
    // the steps entered.
    clock.EnterFixedStep();
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), FrameClock::kFixedDeltaTime);
    clock.LeaveFixedStep();
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0.05);
    EXPECT_EQ(clock.FixedStepCount(), 1u);
}

TEST(FrameClockTest, SmoothedDeltaFollowsASteadyFrameRate) {
    FrameClock clock;
    // Enough frames for the smoothed value to settle to within a millionth of a second, whatever
    // it began from.
    for (int i = 0; i < 200; ++i) clock.BeginFrame(0.05);
    EXPECT_NEAR(clock.SmoothDeltaTime(), 0.05, 1e-6);
}

}  // namespace
