// Delayed calls and waiting routines under different time scales, and their
// lifetimes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

// An exact binary fraction, so that sums of frames hit whole seconds exactly.
constexpr double kFrame = 0.125;
constexpr int kNever = -1;

class Host : public Component {};

struct SchedulerFixture {
    Engine engine;
    Host* host = nullptr;
    int frame = 0;

    SchedulerFixture() {
        engine.Scenes().Register("S", [](Scene&) {});
        engine.Scenes().LoadScene("S");
        host = engine.Scenes().ActiveScene()->CreateObject("host")->AddComponent<Host>();
    }
    /// Runs frames until `done` holds; returns the frame number (1-based) or kNever.
    template <typename Pred>
    int RunUntil(Pred done, int maxFrames = 100) {
        for (frame = 1; frame <= maxFrames; ++frame) {
            engine.Frame(kFrame);
            if (done()) return frame;
        }
        return kNever;
    }
};

Routine WaitGame(double seconds, bool& done) {
    co_await WaitSeconds(seconds);
    done = true;
}

Routine WaitReal(double seconds, bool& done) {
    co_await WaitRealSeconds(seconds);
    done = true;
}

struct ScaleCase {
    double timeScale;
    int invokeFrame;   ///< frame in which a 1 s Invoke runs
    int routineFrame;  ///< frame in which a routine waiting 1 s of game time goes on
    int realFrame;     ///< frame in which a routine waiting 1 real second goes on
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "time scale " << c.timeScale; }

class TimeScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScaleTest, DelaysFollowGameTimeUnlessTheyAskForRealTime) {
    const ScaleCase c = GetParam();
    {
        SchedulerFixture f;
        f.engine.Clock().SetTimeScale(c.timeScale);
        bool called = false;
        f.host->Invoke("Ring", 1.0, [&] { called = true; });
        EXPECT_EQ(f.RunUntil([&] { return called; }), c.invokeFrame);
    }
    {
        SchedulerFixture f;
        f.engine.Clock().SetTimeScale(c.timeScale);
        bool done = false;
        f.host->StartCoroutine(WaitGame(1.0, done));
        EXPECT_EQ(f.RunUntil([&] { return done; }), c.routineFrame);
    }
    {
        SchedulerFixture f;
        f.engine.Clock().SetTimeScale(c.timeScale);
        bool done = false;
        f.host->StartCoroutine(WaitReal(1.0, done));
        EXPECT_EQ(f.RunUntil([&] { return done; }), c.realFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0, 8, 8, 8}, ScaleCase{2.0, 4, 4, 8},
                                           ScaleCase{0.0, kNever, kNever, 8}));

TEST(SchedulerTest, RepeatingCallRunsAtItsRateUntilCancelled) {
    SchedulerFixture f;
    std::vector<double> times;
    f.host->InvokeRepeating("Tick", 0.5, 0.25, [&] { times.push_back(f.engine.Clock().Time()); });
    f.RunUntil([] { return false; }, 16);  // 2 s
    EXPECT_EQ(times, (std::vector<double>{0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0}));
    EXPECT_TRUE(f.host->IsInvoking("Tick"));
    f.host->CancelInvoke("Tick");
    EXPECT_FALSE(f.host->IsInvoking("Tick"));
    f.RunUntil([] { return false; }, 8);
    EXPECT_EQ(times.size(), 7u);
}

TEST(SchedulerTest, CancellingOneNameKeepsTheOthers) {
    SchedulerFixture f;
    int a = 0, b = 0;
    f.host->Invoke("A", 0.25, [&] { ++a; });
    f.host->Invoke("B", 0.25, [&] { ++b; });
    f.host->CancelInvoke("A");
    f.RunUntil([] { return false; }, 4);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

/// Counts the frames it lived through; `alive` tells whether its frame still exists.
Routine Counter(int& ticks, std::shared_ptr<int> alive) {
    (void)alive;
    while (true) {
        co_await NextFrame();
        ++ticks;
    }
}

TEST(SchedulerTest, RoutinesAndCallsDieWithTheirComponent) {
    SchedulerFixture f;
    int ticks = 0;
    bool called = false;
    auto token = std::make_shared<int>(0);
    f.host->StartCoroutine(Counter(ticks, token));
    f.host->Invoke("Late", 1.0, [&] { called = true; });
    token.reset();
    f.RunUntil([] { return false; }, 3);
    const int before = ticks;
    EXPECT_GE(before, 2);
    Destroy(&f.host->GetGameObject());
    f.RunUntil([] { return false; }, 20);
    EXPECT_LE(ticks, before + 1);  // at most the frame in which it was destroyed
    EXPECT_FALSE(called);
    EXPECT_EQ(f.engine.GetScheduler().RunningRoutineCount(), 0u);
}

TEST(SchedulerTest, StoppedRoutineNeverResumes) {
    SchedulerFixture f;
    int ticks = 0;
    RoutineHandle h = f.host->StartCoroutine(Counter(ticks, nullptr));
    f.RunUntil([] { return false; }, 2);
    f.host->StopCoroutine(h);
    const int before = ticks;
    f.RunUntil([] { return false; }, 5);
    EXPECT_EQ(ticks, before);
}

Routine Child(std::vector<int>& steps) {
    steps.push_back(2);
    co_await WaitSeconds(0.25);
    steps.push_back(3);
}

Routine Parent(std::vector<int>& steps, Completion gate) {
    steps.push_back(1);
    co_await Child(steps);
    steps.push_back(4);
    co_await WaitFor(gate);
    steps.push_back(5);
}

TEST(SchedulerTest, ParentAwaitsChildAndCompletion) {
    SchedulerFixture f;
    std::vector<int> steps;
    Completion gate = MakeCompletion();
    f.host->StartCoroutine(Parent(steps, gate));
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    f.RunUntil([] { return false; }, 4);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    gate->SetDone();
    f.RunUntil([] { return false; }, 2);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
}

Routine WaitOnHeldValues(std::shared_ptr<int> held, Completion gate) {
    auto heldIsSet = [held] { return *held > 0; };
    co_await WaitUntil(heldIsSet);
    co_await WaitFor(gate);
}

// A routine destroyed while it waits must let go of what its wait holds exactly
// once: the predicate's captures and the awaited completion keep their owners'
// counts (an over-release frees them under their owners' feet).
TEST(SchedulerTest, ARoutineDestroyedWhileWaitingReleasesWhatItsWaitHoldsOnce) {
    for (const bool pastThePredicate : {false, true}) {
        SCOPED_TRACE(pastThePredicate ? "waiting for the completion" : "waiting on the predicate");
        SchedulerFixture f;
        auto held = std::make_shared<int>(pastThePredicate ? 1 : 0);
        Completion gate = MakeCompletion();
        f.host->StartCoroutine(WaitOnHeldValues(held, gate));
        f.RunUntil([] { return false; }, 3);
        Destroy(&f.host->GetGameObject());
        f.RunUntil([] { return false; }, 2);
        EXPECT_EQ(f.engine.GetScheduler().RunningRoutineCount(), 0u);
        EXPECT_EQ(held.use_count(), 1);
        EXPECT_EQ(gate.use_count(), 1);
    }
}

}  // namespace

// Repeating calls over ten minutes of 60 Hz frames, timed in units of 1/6000 s
// so that the frame each call is due in is known exactly: call k of a call with
// delay D and rate R falls due at D + k·R and must run in the first frame whose
// time has reached it (frame f ends at f/60 s = 100·f units), never a frame
// late however many calls came before, and none may be lost or doubled.
TEST(SchedulerTest, RepeatingCallsKeepTheirRateOverLongRunsOfRealFrames) {
    constexpr double kUnit = 1.0 / 6000.0;
    constexpr long kUnitsPerFrame = 100;
    constexpr int kFrames = 36000;  // 10 minutes
    struct Case {
        const char* what;
        long delay;  ///< units
        long rate;   ///< units
    };
    const Case cases[] = {
        {"70 ms: does not divide the frame", 0, 420},
        {"100 ms: six frames, not exact in binary", 3000, 600},
        {"7/60 s after 10 ms", 60, 700},
        {"exactly one frame", 0, 100},
        {"5 ms: several calls a frame", 0, 30},
        {"1 ms: many calls a frame", 30, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.Scenes().Register("S", [](Scene&) {});
        engine.Scenes().LoadScene("S");
        Host* host = engine.Scenes().ActiveScene()->CreateObject("host")->AddComponent<Host>();
        std::vector<std::uint64_t> frames;  // the frame each call ran in
        host->InvokeRepeating("Tick", static_cast<double>(c.delay) * kUnit, static_cast<double>(c.rate) * kUnit,
                              [&] { frames.push_back(engine.Clock().FrameCount()); });
        for (int f = 0; f < kFrames; ++f) engine.Frame(1.0 / 60.0);

        const long last = kFrames * kUnitsPerFrame;
        const size_t expectedCalls = static_cast<size_t>((last - c.delay) / c.rate + 1);
        ASSERT_EQ(frames.size(), expectedCalls);
        size_t late = 0;
        size_t firstLate = 0;
        for (size_t k = 0; k < frames.size(); ++k) {
            const long due = c.delay + static_cast<long>(k) * c.rate;
            const long dueFrame = std::max(1L, (due + kUnitsPerFrame - 1) / kUnitsPerFrame);
            if (static_cast<long>(frames[k]) != dueFrame && late++ == 0) firstLate = k;
        }
        EXPECT_EQ(late, 0u) << "first off-time call: " << firstLate << " ran in frame " << frames[firstLate];
    }
}
