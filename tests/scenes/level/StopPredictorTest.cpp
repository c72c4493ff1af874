// The stop bar's marker of where the train would stand if the brake were held
// from now on, against where the train really stands: three locomotives, three
// speeds, and the panic brakes, on a long straight level through the physics.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/GameEnums.h"
#include "level/TrainController.h"
#include "platform/core/Scene.h"
#include "platform/ui/Scrollbar.h"
#include "scenes/level/LevelScene.h"
#include "scenes/level/LevelSceneFixture.h"
#include "scenes/level/StationStop.h"

namespace {

using namespace game;

const char* kStraight = R"({"name": "Brake", "levelTime": 900,
  "track": {"start": {"position": [0, 0, 0], "heading": 0}, "segments": [{"straight": 4000}]},
  "train": {"front": 60},
  "endStation": {"at": 3900, "length": 100, "side": "left", "name": "Far"}})";

struct BrakeCase {
    int locomotive;
    float lever;  ///< held until the speed is steady, then the brake
    bool panic;
};

class StopPredictor : public level_test::LevelSceneFixture, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(StopPredictor, TheMarkerShowsWhereTheTrainStands) {
    const BrakeCase c = GetParam();
    GameEnums::i_CurrentTrainSelected = c.locomotive;
    const LevelParseResult parsed = ParseLevelData(kStraight, "Brake.json");
    ASSERT_TRUE(parsed.level) << parsed.error;
    const LevelData level = *parsed.level;
    engine_.Scenes().Register("Brake", [level](engine::Scene& s) { BuildLevelScene(s, level); });
    ASSERT_TRUE(engine_.Scenes().LoadScene("Brake"));
    Run(0.5);
    TrainController* controls = TrainController::instance.Get();
    const auto stops = engine_.Scenes().FindObjectsOfType<StationStop>(true);
    ASSERT_TRUE(controls != nullptr && stops.size() == 1);
    const StationStop& stop = *stops.front();
    controls->scrollbar->SetValue(c.lever);
    Run(35.0);
    controls->isPanicBrakes = c.panic;
    const float speed = stop.Speed();
    const float from = stop.Front();
    const float marker = stop.PredictedStop(stop.Front(), speed, c.panic);
    controls->BrakePressed();
    Run(25.0);
    ASSERT_LT(stop.Speed(), 0.05f) << "still moving";
    const float stood = stop.Front();
    // Printed so that the braking table can be measured again after a change of the physics.
    std::printf("locomotive %d from %.2f m/s%s: stood after %.1f m (%.3f m per m/s); marker off by %.1f m\n",
                c.locomotive, speed, c.panic ? " (panic)" : "", stood - from, (stood - from) / speed, marker - stood);
    EXPECT_GT(speed, 6.0f);
    EXPECT_NEAR(marker, stood, 10.0f) << "from " << speed << " m/s";
}

INSTANTIATE_TEST_SUITE_P(Locomotives, StopPredictor,
                         ::testing::Values(BrakeCase{0, 0.6f, false}, BrakeCase{0, 0.75f, false}, BrakeCase{0, 0.95f, false},
                                           BrakeCase{1, 0.6f, false}, BrakeCase{1, 0.75f, false}, BrakeCase{1, 0.95f, false},
                                           BrakeCase{4, 0.6f, false}, BrakeCase{4, 0.75f, false}, BrakeCase{4, 0.95f, false},
                                           BrakeCase{8, 0.95f, true}, BrakeCase{8, 0.75f, true}),
                         [](const ::testing::TestParamInfo<BrakeCase>& info) {
                             return "Locomotive" + std::to_string(info.param.locomotive) + "Lever" +
                                    std::to_string(static_cast<int>(info.param.lever * 100.0f + 0.5f)) +
                                    (info.param.panic ? "Panic" : "");
                         });

}  // namespace
