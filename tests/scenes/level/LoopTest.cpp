// A loop beside a blocked main line, driven through the physics: the route
// guidance names the loop's way before its points, a driver who follows the
// screen takes it, runs round the works wagon on the main line, back onto the
// main line on the trailing points and on to the end station, never told it is
// on a wrong line; one who keeps straight on runs into the wagon.

#include <gtest/gtest.h>

#include <string>

#include "level/DerailWatch.h"
#include "level/HintDriver.h"
#include "level/LevelManager.h"
#include "level/StationStop.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelSceneFixture.h"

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

}  // namespace
