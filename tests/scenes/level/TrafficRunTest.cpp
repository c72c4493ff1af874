// The traffic layer built on a small flat level and driven by the reference
// train through the physics: junctions, the crossing train with its signal, and
// the hint volumes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "level/AITrainMovement.h"
#include "level/HelpManager.h"
#include "level/SignalManager.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/Canvas.h"
#include "scenes/kit/LevelFile.h"
#include "level/ReferenceDriver.h"
#include "scenes/kit/ReferenceTrain.h"
#include "scenes/kit/TrackBuilder.h"
#include "scenes/kit/TrackFixture.h"
#include "scenes/kit/TrafficLevelText.h"
#include "scenes/level/RoadTraffic.h"
#include "scenes/level/TrafficBuilder.h"

namespace {

using namespace engine;
using namespace game;

// Builds a short stretch of line with traffic on it and lets the reference driver take a train
// along it, so the tests judge walls, signals and hints by what the physics did. Build comes first
// in each test: it places the train that DriveTo and Front measure and fills build_, from which
// the tests pick the junctions, trains, signals and hints they check.
class TrafficRun : public track_test::TrackFixture {
protected:
    TrafficRun() : main_(TrackPose{}) { main_.Straight(500.0f); }

    /// The main line with its walls, the traffic of `json`, and the train with its front `front` metres along.
    void Build(const std::string& json, float front, bool trainManager) {
        // The traffic text is wrapped into a whole level told the length of main_, so the places
        // given in the text and the line built here agree. A failed parse leaves only Build, not
        // the calling test, so its error is the first one to read.
        const LevelParseResult parsed = ParseLevelData(traffic_test::LevelWith(json, main_.Length()), "Test.json");
        ASSERT_TRUE(parsed.level) << parsed.error;
        Engine::BuildScope scope(engine_);
        TrackBuilder builder(GetScene());
        builder.RailBed();
        TrafficContext context;
        // The walls must exist before BuildTraffic, which gets them through the context: at a
        // junction it switches them off and puts up pieces with a gap for the branch.
        context.mainLineWalls = builder.GuideWalls(main_, "GuideWalls");
        build_ = BuildTraffic(GetScene(), parsed.level->traffic, main_, context);
        PlaceTrain(main_, front);
        // Only the tests with a crossing train or hint volumes ask for a TrainManager; the
        // junction tests run with the bare train.
        if (trainManager) {
            auto* manager = train_.locomotive->GetGameObject().AddComponent<TrainManager>();
            manager->wheelBody = train_.driveWheels;
        }
    }

    /// Drives at `lever` until the locomotive's front is `to` metres along the main line.
    void DriveTo(float to, float lever = 0.55f, double limit = 60.0) {
        driver_->lever = lever;
        // The condition means "keep going", so the run ends in the step where the front reaches
        // `to`. Running out of `limit` seconds is not reported here; the caller's own checks must
        // notice it. The lever stays where it was set, so a test that wants the train to stand
        // sets braking afterwards.
        Run(limit, [&] { return main_.Project(Front()) < to; });
    }
    Vec3 Front() const {
        // The offset is turned with the body, so the point stays 1.6 m ahead of the locomotive's
        // position on a curved branch too.
        return train_.locomotive->Position() + train_.locomotive->Rotation() * Vec3(0.0f, 0.0f, 1.6f);
    }

    TrackPath main_;
    TrafficBuild build_;
};

// ---------------------------------------------------------------- junctions

const char* kJunction = R"({"junctions": [{"name": "J", "at": 120, "side": "left", "turn": "left",
    "segments": [{"curve": {"radius": 220, "degrees": -12}}, {"straight": 160}]}]})";

struct JunctionCase {
    int turnVal;       ///< the driver's choice
    bool onBranch;     ///< where the train must end
};

// Found by GoogleTest through the parameter's namespace, so a failing case reads "left chosen"
// instead of raw bytes. Only the sign of turnVal counts.
void PrintTo(const JunctionCase& c, std::ostream* os) {
    *os << (c.turnVal < 0 ? "left" : c.turnVal > 0 ? "right" : "straight on") << " chosen";
}

class JunctionRun : public TrafficRun, public ::testing::WithParamInterface<JunctionCase> {};

TEST_P(JunctionRun, TrainFollowsTheActiveWalls) {
    Build(kJunction, 40.0f, false);
    auto* controls = GetScene().CreateObject("TrainController")->AddComponent<TrainController>();
    // Set before the train moves from 40 m, so the choice is already made when it reaches the
    // junction's volume, which lies around the switch at 120 m.
    controls->turnVal = GetParam().turnVal;
    ASSERT_EQ(build_.junctions.size(), 1u);
    const JunctionRoute& j = build_.junctions.front();
    EXPECT_LT(j.volumeFrom, 120.0f);
    EXPECT_GT(j.volumeTo, 120.0f);
    EXPECT_EQ(j.turn, 0);  // a buffer-stop branch is not wanted

    DriveTo(200.0f);  // about 80 m past the switch: 4.9 m off the main line on the branch
    driver_->braking = true;
    Run(8.0);
    // The expected branch is laid again from the numbers in kJunction, starting at the main line's
    // pose where the branch leaves: a curve of about 46 m (220 m radius through 12 degrees), then
    // 160 m straight.
    const TrackPath branch = TrackPath(main_.PoseAt(j.leavesAt)).Curve(220.0f, -12.0f).Straight(160.0f);
    const Vec3 at = train_.locomotive->Position();
    if (GetParam().onBranch) {
        EXPECT_LT(branch.DistanceTo(at), 0.4f);
        // Close to the switch both lines are within reach of each other, so being near the branch
        // proves little unless the train is also clear of the main line.
        EXPECT_GT(main_.DistanceTo(at), 2.0f);
        EXPECT_TRUE(j.colliders.branchSwitch->Enabled());
        EXPECT_FALSE(j.colliders.throughSwitch->Enabled());
    } else {
        EXPECT_LT(main_.DistanceTo(at), 0.4f);
        EXPECT_TRUE(j.colliders.throughSwitch->Enabled());
        EXPECT_FALSE(j.colliders.branchSwitch->Enabled());
    }
    // The y part of a car's own up direction is the cosine of its tilt; 0.9 allows about 26
    // degrees.
    for (Rigidbody* car : train_.cars) EXPECT_GT((car->Rotation() * Vec3(0, 1, 0)).y, 0.9f) << "a car tipped over";
}

// The junction lies on the left, so a choice of right finds no branch there and must keep the
// through line just as straight on does.
INSTANTIATE_TEST_SUITE_P(Choices, JunctionRun,
                         ::testing::Values(JunctionCase{-1, true}, JunctionCase{0, false}, JunctionCase{1, false}),
                         [](const ::testing::TestParamInfo<JunctionCase>& info) {
                             return info.param.turnVal < 0 ? "Left" : info.param.turnVal > 0 ? "Right" : "Straight";
                         });

TEST_F(TrafficRun, LateChoiceAfterTheVolumeKeepsTheThroughLine) {
    Build(kJunction, 40.0f, false);
    auto* controls = GetScene().CreateObject("TrainController")->AddComponent<TrainController>();
    const JunctionRoute j = build_.junctions.front();
    // The front is 8 m beyond the volume when the choice changes, so the change comes too late to
    // move the switch under the train.
    DriveTo(j.volumeTo + 8.0f);
    controls->turnVal = -1;
    DriveTo(200.0f);
    EXPECT_LT(main_.DistanceTo(train_.locomotive->Position()), 0.4f);
    EXPECT_TRUE(j.colliders.throughSwitch->Enabled());
}

TEST_F(TrafficRun, BranchEndsAtAnObstacleAndMainWallsLeaveRoomForIt) {
    Build(kJunction, 40.0f, false);
    GameObject* stop = GetScene().Find("J_BufferStop");
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->CompareTag("Obstacle"));
    // The original walls are off; their pieces skip the junction's zone.
    EXPECT_FALSE(GetScene().Find("GuideWalls")->GetComponent<CompoundBoxCollider>()->Enabled());
    // One junction cuts the main walls into two pieces, before and after its zone, which matches
    // the single gap counted below from a fresh parse of the same text.
    EXPECT_NE(GetScene().Find("GuideWalls_0"), nullptr);
    EXPECT_NE(GetScene().Find("GuideWalls_1"), nullptr);
    EXPECT_EQ(MainLineWallGaps(ParseLevelData(traffic_test::LevelWith(kJunction), "J").level.value().traffic, main_).size(), 1u);
}

TEST_F(TrafficRun, EndStationOnABranchIsReportedForTheDriver) {
    Build(R"({"junctions": [{"name": "J", "at": 200, "side": "right", "leadsTo": "endStation",
        "segments": [{"curve": {"radius": 300, "degrees": 10}}, {"straight": 200}],
        "station": {"along": 150, "length": 100}}]})",
          40.0f, false);
    ASSERT_TRUE(build_.endBranch);
    EXPECT_FLOAT_EQ(build_.endBranch->leavesAt, 200.0f);
    EXPECT_FLOAT_EQ(build_.endBranch->stationAlong, 150.0f);
    // Unlike the buffer-stop branch, whose turn is 0, this one leads to the end station, so the
    // junction asks for its own side: right is 1.
    EXPECT_EQ(build_.junctions.front().turn, 1);
    GameObject* trigger = GetScene().Find("EndStationTrigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->CompareTag("EndStation"));
    // On the branch, well off the main line.
    EXPECT_LT(build_.endBranch->path.DistanceTo(trigger->GetTransform().Position()), 0.1f);
    // Worked out: the 10 degree curve of 300 m radius takes about 52 m and moves 4.6 m aside; the
    // other 98 m to the station add about 17 m, so the trigger is some 21 m off the line.
    EXPECT_GT(main_.DistanceTo(trigger->GetTransform().Position()), 10.0f);
    // The driver's route runs along the main line, then the branch.
    const TrackPath route = RouteToEndStation(main_, build_);
    // The 300 m of main line beyond the switch are not part of the route.
    EXPECT_NEAR(route.Length(), 200.0f + build_.endBranch->path.Length(), 0.01f);
    // 200 m to the switch and 150 m along the branch make 350 m. The trigger's centre is 2.5 m
    // above the line, so that height is taken off first.
    EXPECT_LT(glm::distance(route.PoseAt(350.0f).position, trigger->GetTransform().Position() - Vec3(0, 2.5f, 0)), 0.05f);
    EXPECT_LT(glm::distance(route.PoseAt(100.0f).position, main_.PoseAt(100.0f).position), 0.01f);
}

// ---------------------------------------------------------------- crossing train and signal

const char* kCrossing = R"({
  "traffic": [{"name": "Freight", "speed": 12, "coaches": 1, "start": {"at": 90},
               "crossing": {"at": 220, "angle": 90, "before": 45, "after": 90}}],
  "signals": [{"name": "S", "at": 200, "enabler": {"train": "Freight", "along": 75}}]
})";

TEST_F(TrafficRun, CrossingTrainWaitsForItsStartVolumeAndTurnsTheSignalGreen) {
    Build(kCrossing, 40.0f, true);
    ASSERT_EQ(build_.trains.size(), 1u);
    ASSERT_EQ(build_.signals.size(), 1u);
    AITrainMovement* freight = build_.trains.front();
    SignalManager* signal = build_.signals.front();
    const Vec3 waiting = freight->GetTransform().Position();
    Run(3.0);
    EXPECT_FALSE(freight->_IsStart);
    EXPECT_EQ(freight->GetTransform().Position(), waiting);
    EXPECT_TRUE(signal->Red->ActiveSelf());
    EXPECT_FALSE(signal->Green->ActiveSelf());

    // The front passes the start volume at 90 m, then the train brakes, to stand short of the
    // signal at 200 m.
    DriveTo(100.0f);
    driver_->braking = true;
    EXPECT_TRUE(freight->_IsStart);
    // The enabler stands 75 m along the route from where the freight stood, 30 m past
    // the crossing: the signal turns green when the locomotive's front (6 m ahead of
    // its centre) reaches the enabler's near side (3 m short of it).
    const Vec3 crossing = main_.PoseAt(220.0f).position;
    // Stops in the step where the signal changes, so the freight's place can be compared at that
    // moment. At 12 m/s it moves 0.2 m in a sixtieth of a second, well within the 0.5 m allowed.
    Run(15.0, [&] { return !signal->Green->ActiveSelf(); });
    EXPECT_TRUE(signal->Green->ActiveSelf());
    EXPECT_FALSE(signal->Red->ActiveSelf());
    EXPECT_NEAR(freight->GetTransform().Position().x - crossing.x, 30.0f - 3.0f - 6.0f, 0.5f);
    // From 21 m past the crossing 69 m remain, just under 6 s at 12 m/s.
    Run(8.0);
    // It ends on its last waypoint, 90 m past the crossing.
    EXPECT_LT(glm::distance(freight->GetTransform().Position(), main_.PoseAt(220.0f).position + Vec3(90.0f, 0, 0)), 0.01f);
    EXPECT_LT(main_.Project(Front()), 200.0f);
}

// ---------------------------------------------------------------- hazards beside the line

TEST_F(TrafficRun, AlarmCarLampsBlinkInTurnAndRoadCarsKeepOffTheLine) {
    Build(R"({"alarmCars": [{"at": 150, "side": "left", "offset": 8, "lamps": 2, "delay": 0.5}],
              "roadVehicles": [{"at": 150, "angle": 90, "length": 60, "speed": 10, "side": "right"}]})",
          40.0f, false);
    GameObject* car = GetScene().Find("AlarmCar1");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->CompareTag("Obstacle"));
    EXPECT_NEAR(main_.DistanceTo(car->GetTransform().Position()), 8.0f, 0.01f);
    std::vector<Light*> lamps = car->GetComponentsInChildren<Light>(true);
    ASSERT_EQ(lamps.size(), 2u);
    Run(0.1);
    const bool first = lamps[0]->Enabled();
    EXPECT_NE(lamps[0]->Enabled(), lamps[1]->Enabled());
    // One delay of 0.5 s later the lamps must have swapped once: the first has changed, and still
    // just one is lit.
    Run(0.5);
    EXPECT_NE(lamps[0]->Enabled(), first);
    EXPECT_NE(lamps[0]->Enabled(), lamps[1]->Enabled());

    GameObject* vehicle = GetScene().Find("RoadVehicle1");
    ASSERT_NE(vehicle, nullptr);
    // Opposite extremes, so the first sample replaces both.
    float nearest = 1e9f, farthest = 0.0f;
    bool rightSide = true;
    // The condition is always true, so the full 20 s are sampled: up to 200 m at 10 m/s, more than
    // one trip out and back on a 60 m road.
    Run(20.0, [&] {
        const Vec3 p = vehicle->GetTransform().Position();
        nearest = std::min(nearest, main_.DistanceTo(p));
        farthest = std::max(farthest, main_.DistanceTo(p));
        rightSide = rightSide && p.x > 0.0f;  // the line runs along +z; its right is +x
        return true;
    });
    EXPECT_GE(nearest, kRoadStopLine - 0.5f);
    EXPECT_LT(nearest, kRoadStopLine + 1.0f) << "never came to the stop line";
    EXPECT_GT(farthest, 55.0f) << "never drove out";
    EXPECT_TRUE(rightSide);
}

// ---------------------------------------------------------------- hints

TEST_F(TrafficRun, HintVolumesShowTheirHintsForTheirTime) {
    Build(R"({"hints": {"triggers": [{"name": "BrakeTrigger", "at": 70}, {"name": "TurnTrigger", "at": 110}]}})", 40.0f,
          true);
    HelpManager* hints = build_.hints;
    ASSERT_NE(hints, nullptr);
    ASSERT_NE(hints->HelpCanvas, nullptr);
    for (GameObject* g : {hints->speed, hints->horn, hints->brake, hints->cam, hints->turn, hints->reverse,
                          hints->WarningText}) {
        ASSERT_NE(g, nullptr);
    }
    EXPECT_FALSE(hints->HelpCanvas->ActiveSelf());
    EXPECT_FALSE(hints->brake->ActiveSelf());
    // The two runs bracket the panel's delay: still hidden at 1.9 s, shown by 2.2 s.
    Run(1.9);
    EXPECT_FALSE(hints->HelpCanvas->ActiveSelf());
    Run(0.3);
    EXPECT_TRUE(hints->HelpCanvas->ActiveSelf());
    EXPECT_TRUE(hints->speed->ActiveSelf());
    EXPECT_TRUE(hints->horn->ActiveSelf()) << "the horn hint comes with the panel";

    // t goes on from the 2.2 s already run; a negative shownAt means the hint has not been seen,
    // which keeps the run below going.
    double shownAt = -1.0, t = 2.2;
    driver_->lever = 0.5f;
    Run(30.0, [&] {
        t += 1.0 / 60.0;
        if (hints->brake->ActiveSelf()) shownAt = t;
        return shownAt < 0.0;
    });
    ASSERT_GT(shownAt, 0.0) << "the brake hint never showed";
    // The hint comes about 3 m short of the trigger's 70 m mark, where the front meets the near
    // side of the volume; the turn hint below does the same at 107 m for 110 m.
    EXPECT_NEAR(main_.Project(Front()), 67.0f, 4.0f);
    EXPECT_FALSE(hints->turn->ActiveSelf());
    // Brackets the hint's time on screen: still there after 4.8 s, gone by 5.2 s.
    Run(4.8);
    EXPECT_TRUE(hints->brake->ActiveSelf());
    Run(0.4);
    EXPECT_FALSE(hints->brake->ActiveSelf());
    Run(20.0, [&] { return !hints->turn->ActiveSelf(); });
    EXPECT_TRUE(hints->turn->ActiveSelf());
    EXPECT_NEAR(main_.Project(Front()), 107.0f, 4.0f);
    // Past 8 s the throttle hint has gone, and the horn hint after its turn.
    EXPECT_FALSE(hints->speed->ActiveSelf());
    EXPECT_FALSE(hints->horn->ActiveSelf());
    EXPECT_FALSE(hints->reverse->ActiveSelf());

    // A pause hides the hint layer's canvas without touching the hints.
    Canvas* canvas = GetScene().Find("HintCanvas")->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->Enabled());
    // Frames still run at time scale 0, so the canvas can react to the pause. Only its component
    // is switched off; the turn hint's object stays active and is visible again once time moves
    // on.
    engine_.Clock().SetTimeScale(0.0);
    Run(0.1);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_TRUE(hints->turn->ActiveSelf());
    engine_.Clock().SetTimeScale(1.0);
    Run(0.1);
    EXPECT_TRUE(canvas->Enabled());
}

}  // namespace
