// A loop beside a blocked main line, driven through the physics: the route
// guidance names the loop's way before its points, a driver who follows the
// screen takes it, runs round the works wagon on the main line, back onto the
// main line on the trailing points and on to the end station, never told it is
// on a wrong line; one who keeps straight on runs into the wagon. Level11's works
// are closed off where the driver sees it: a barrier with its board and red lamps
// across the main line before them, clear of the loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "level/DerailWatch.h"
#include "level/HintDriver.h"
#include "level/LevelManager.h"
#include "level/StationStop.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelSceneFixture.h"
#include "scenes/level/TrafficBuilder.h"
#include "scenes/level/TrafficLooks.h"
#include "support/TestAssets.h"

namespace {

using namespace game;

// The loop leaves to the left at 400 m, runs 13.7 m out beside the main line and
// back onto it at 924.3 m; a works wagon stands on the main line at 650 m.
constexpr const char* kLoop = R"({"name": "Loop", "levelTime": 600,
  "track": {"start": {"position": [0, 0, 0], "heading": 0}, "segments": [{"straight": 2000}]},
  "train": {"front": 60},
  "endStation": {"at": 1700, "length": 120, "side": "left", "name": "Far"},
  "obstacles": [{"type": "block", "at": 650}],
  "junctions": [{"name": "Works", "at": 400, "side": "left", "leadsTo": "mainLine", "take": true,
                 "segments": [{"curve": {"radius": 300, "degrees": -6}}, {"straight": 100},
                              {"curve": {"radius": 300, "degrees": 6}}, {"straight": 200},
                              {"curve": {"radius": 300, "degrees": 6}}, {"straight": 100},
                              {"curve": {"radius": 300, "degrees": -6}}]}]})";

class Loop : public level_test::LevelSceneFixture {
protected:
    void Start() {
        ASSERT_NO_FATAL_FAILURE(LoadText("Loop", kLoop));
        Run(0.1);
        controls_ = TrainController::instance.Get();
        stop_ = Find("StationStop")->GetComponent<StationStop>();
        ASSERT_TRUE(controls_ != nullptr && stop_ != nullptr);
    }
    bool Shown(const std::string& name) { return Find(name)->ActiveInHierarchy(); }
    std::string Text(const std::string& name) { return Find(name)->GetComponent<engine::Text>()->GetText(); }

    TrainController* controls_ = nullptr;
    StationStop* stop_ = nullptr;
};

TEST_F(Loop, ADriverWhoFollowsTheScreenTakesTheLoopRoundTheBlockedLineToTheEndStation) {
    Start();
    HintDriver::Switch(engine_, 0.7f);
    bool named = false;
    bool wrongLine = false;
    float widest = 0.0f;  // metres off the main line
    for (int f = 0; f < 60 * 300 && !controls_->LC_PopUp->ActiveSelf() && !controls_->LF_PopUp->ActiveSelf(); ++f) {
        Run(1.0 / 60.0);
        const float front = stop_->Front();
        if (front > 200.0f && front < 390.0f && Shown("RouteGuidance")) named |= Text("RouteGuidanceText") == "Far:\nkeep left";
        wrongLine |= Shown("WrongLineNotice");
        widest = std::max(widest, -TrainManager::instance->GetTransform().Position().x);
    }
    EXPECT_TRUE(named);
    EXPECT_FALSE(wrongLine);
    EXPECT_GT(widest, 13.0f) << "the train should have run round on the loop";
    ASSERT_FALSE(controls_->LF_PopUp->ActiveSelf()) << Text("LF_Reason");
    EXPECT_TRUE(controls_->LC_PopUp->ActiveSelf());
    const auto* watch = TrainManager::instance->GetGameObject().GetComponent<DerailWatch>();
    EXPECT_LT(watch->TiltMax(), 0.2f * DerailWatch::kMaxTiltDegrees);
    EXPECT_LT(watch->OffsetMax(), 0.2f * DerailWatch::kMaxOffset);
}

TEST_F(Loop, KeptStraightOnTheTrainRunsIntoTheWorksWagon) {
    Start();
    controls_->MoveLiveLever(0.6f);
    for (int f = 0; f < 60 * 120 && !controls_->LF_PopUp->ActiveSelf(); ++f) Run(1.0 / 60.0);
    ASSERT_TRUE(controls_->LF_PopUp->ActiveSelf());
    EXPECT_EQ(Text("LF_Reason"), LevelManager::kObstacleReason);
    EXPECT_LT(stop_->Front(), 660.0f);
}

TEST_F(Loop, Level11sWorksAreClosedOffOnTheMainLineBeforeThemAndClearOfTheLoop) {
    const LevelParseResult parsed = ParseLevelData(test_support::ReadAsset("levels/Level11.json"), "Level11.json");
    ASSERT_TRUE(parsed.level) << parsed.error;
    const LevelData& level = *parsed.level;
    const TrackPath main = level.MainLine();
    const auto loopAt = std::find_if(level.traffic.junctions.begin(), level.traffic.junctions.end(),
                                     [](const JunctionData& j) { return j.leadsTo == JunctionData::LeadsTo::MainLine; });
    ASSERT_NE(loopAt, level.traffic.junctions.end());
    const TrackPath loop = BranchLines(level.traffic, main)[static_cast<size_t>(loopAt - level.traffic.junctions.begin())];
    const auto works = std::find_if(level.obstacles.begin(), level.obstacles.end(),
                                    [](const ObstacleData& o) { return o.type == "block"; });
    ASSERT_NE(works, level.obstacles.end());
    const float front = works->at - 0.5f * works->size.z;

    Load("Level11");
    engine::GameObject* barrier = Find("WorksBarrier");
    ASSERT_NE(barrier, nullptr);
    const engine::Transform& t = barrier->GetTransform();
    // A train on the loop passes the barrier (and its lamps, at its ends) with room to spare.
    const float clear = 0.5f * TrafficLooks::kWorksBarrierWidth + 0.5f * TrafficLooks::kTrafficCarWidth + 1.0f;
    EXPECT_LT(main.DistanceTo(t.Position()), 0.1f) << "the barrier should stand across the main line";
    EXPECT_LT(main.Project(t.Position()), front) << "the barrier should stand before the works";
    EXPECT_GT(main.Project(t.Position()), front - 15.0f) << "the barrier should stand close before the works";
    EXPECT_GT(loop.DistanceTo(t.Position()), clear) << "the barrier should stand clear of the loop";
    // Its board faces the driver coming along the main line.
    const engine::Vec3 facing = t.Rotation() * engine::Vec3(0, 0, 1);
    const TrackPose pose = main.PoseAt(main.Project(t.Position()));
    EXPECT_GT(glm::dot(facing, engine::Vec3(std::sin(pose.heading), 0.0f, std::cos(pose.heading))), 0.99f);
    int lamps = 0;
    for (const engine::Transform* child : t.Children()) {
        if (child->GetGameObject().Name() != "WorksLamp") continue;
        ++lamps;
        EXPECT_LT(main.DistanceTo(child->Position()), 0.5f * TrafficLooks::kWorksBarrierWidth + 0.01f);
        EXPECT_GT(loop.DistanceTo(child->Position()), clear - 0.5f * TrafficLooks::kWorksBarrierWidth);
    }
    EXPECT_GT(lamps, 0) << "the barrier should carry red lamps";
}

}  // namespace
