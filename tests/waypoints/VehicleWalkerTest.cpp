/*
 * Drives a VehicleWalker along a straight 40-unit road in frames of 1/60 s and checks what becomes
 * of it once its passes are done. Vehicle() builds the figure with a numbered message per
 * waypoint, the fixture's recorder collects those messages, and Passes() turns them into a count.
 * A vehicle that has finished jumps to kParked, so that position serves as the sign of the end,
 * while ping-pong and random vehicles must not reach it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "waypoints/VehicleWalker.h"
#include "waypoints/WalkerTestFixture.h"

using namespace engine;
using game::VehicleWalker;
using LoopType = VehicleWalker::LoopType;

namespace {
const std::vector<Vec3> kRoad = {Vec3(0, 0, 0), Vec3(20, 0, 0), Vec3(40, 0, 0)};
// The road has z = 0 throughout, so no point of a pass can be mistaken for this one.
const Vec3 kParked(0.0f, 0.0f, 5000.0f);
}  // namespace

class VehicleWalkerTest : public WalkerTestFixture {
protected:
    // Each call makes a new figure and points recorder_ at its recorder, so messages of an earlier
    // vehicle are no longer seen through it. Tests may still change options on the returned
    // reference, as long as no frame has run.
    VehicleWalker& Vehicle(LoopType loop) {
        VehicleWalker& v = MakeWalker<VehicleWalker>(MakePath(kRoad));
        v.looptype = loop;
        v.speed = 20.0f;
        v.idleAnim = "Idle";
        v.onStart = true;
        MarkArrivals(v, kRoad.size());
        return v;
    }
    // Waypoint 0's message comes once per pass, as the vehicle sets off, so a pass still under way
    // is counted too.
    int Passes() const {
        const std::vector<int> order = recorder_->Order();
        return static_cast<int>(std::count(order.begin(), order.end(), 0));
    }
};

TEST_F(VehicleWalkerTest, NoneVehicleJumpsOutOfTheWayAtTheEnd) {
    VehicleWalker& v = Vehicle(LoopType::none);
    Frames(1);
    EXPECT_NEAR(v.GetTransform().Position().x, 20.0f / 60.0f, 1e-4f);
    FramesUntil([&] { return recorder_->arrivals.size() == 3; });
    EXPECT_EQ(v.GetTransform().Position(), kParked);
    EXPECT_EQ(v.LastPlayedClip(), "Idle");
    EXPECT_FALSE(v.IsWalking());
    Run(3.0);
    EXPECT_EQ(v.GetTransform().Position(), kParked);
}

struct LoopCountCase {
    int numberOfLoop;
    bool closePath;
    // The expected count is the larger of 2 and numberOfLoop + 1: 3 gives 4, while 0, 1 and -4
    // give 2. Closing the path does not change it.
    int passes;
};

void PrintTo(const LoopCountCase& c, std::ostream* os) {
    *os << c.numberOfLoop << " loops" << (c.closePath ? " on a closed path" : "");
}

class VehicleLoops : public VehicleWalkerTest, public ::testing::WithParamInterface<LoopCountCase> {};

TEST_P(VehicleLoops, LoopingVehicleDrivesItsPassesThenJumps) {
    const LoopCountCase c = GetParam();
    VehicleWalker& v = Vehicle(LoopType::loop);
    v.closePath = c.closePath;
    v.numberOfLoop = c.numberOfLoop;
    // FramesUntil returns its limit, here 3600, when the vehicle does not park in time; the next
    // check catches that.
    const int frames = FramesUntil([&] { return v.GetTransform().Position() == kParked; }, 60 * 60);
    EXPECT_LT(frames, 60 * 60);
    EXPECT_EQ(Passes(), c.passes);
    EXPECT_EQ(v.looptype, LoopType::none);
    EXPECT_FALSE(v.Enabled());
    EXPECT_FALSE(v.IsWalking());
    // Every pass walks both segments (2 s at 20 units a second).
    EXPECT_GE(frames, c.passes * 120);
    Run(5.0);
    EXPECT_EQ(Passes(), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Counts, VehicleLoops,
                         ::testing::Values(LoopCountCase{0, false, 2}, LoopCountCase{1, false, 2},
                                           LoopCountCase{2, false, 3}, LoopCountCase{3, false, 4},
                                           LoopCountCase{-4, false, 2}, LoopCountCase{0, true, 2},
                                           LoopCountCase{3, true, 4}));

TEST_F(VehicleWalkerTest, PingPongAndRandomVehiclesNeverEnd) {
    for (LoopType loop : {LoopType::pingPong, LoopType::random}) {
        SCOPED_TRACE(static_cast<int>(loop));
        VehicleWalker& v = Vehicle(loop);
        v.numberOfLoop = 1;
        const size_t before = recorder_->arrivals.size();
        float farthest = 0.0f;
        for (int i = 0; i < 60 * 30; ++i) {
            // The largest |z| is kept frame by frame, so even a brief jump to kParked would show.
            Frames(1);
            farthest = std::max(farthest, std::fabs(v.GetTransform().Position().z));
        }
        EXPECT_EQ(farthest, 0.0f);
        EXPECT_GT(recorder_->arrivals.size(), before + 10u);
        EXPECT_EQ(v.numberOfLoop, 1);
        EXPECT_TRUE(v.IsWalking());
        EXPECT_TRUE(v.Enabled());
        v.Stop();
    }
}

TEST_F(VehicleWalkerTest, VehicleWithoutOnStartStaysPutAndCannotBeStartedByTheDoors) {
    VehicleWalker& v = Vehicle(LoopType::loop);
    v.onStart = false;
    v.GetTransform().SetPosition(Vec3(7, 0, 7));
    EXPECT_EQ(v.GetGameObject().SendMessage("StartPeopleWalk"), 0);
    EXPECT_EQ(v.GetGameObject().SendMessage("Kill"), 0);
    Run(5.0);
    EXPECT_EQ(v.GetTransform().Position(), Vec3(7, 0, 7));
    EXPECT_TRUE(recorder_->arrivals.empty());
}

TEST_F(VehicleWalkerTest, FinishedVehicleCanBeStartedAgain) {
    VehicleWalker& v = Vehicle(LoopType::loop);
    FramesUntil([&] { return v.GetTransform().Position() == kParked; }, 60 * 60);
    EXPECT_EQ(v.GetGameObject().SendMessage("StartMove"), 1);
    EXPECT_TRUE(v.IsWalking());
    float farthestX = 0.0f;
    // The condition is evaluated before each frame and notes x before it looks at IsWalking(). The
    // parked x is 0, so it cannot raise the maximum, which must come from the end of the road.
    FramesUntil([&] {
        farthestX = std::max(farthestX, v.GetTransform().Position().x);
        return !v.IsWalking();
    }, 60 * 60);
    EXPECT_NEAR(farthestX, 40.0f, 1e-3f);
    EXPECT_EQ(v.GetTransform().Position(), kParked);
}
