// Each dearer locomotive drives better than the one before it in the garage,
// through the level's physics on a long straight: it gets away quicker, holds
// more speed for the same lever and runs faster at full lever, where its wheels
// reach their spin limit — the top speed its garage card reads.

#include <gtest/gtest.h>

#include <string>

#include "level/TrainController.h"
#include "platform/core/Scene.h"
#include "platform/ui/Scrollbar.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "level/LocomotiveTuning.h"
#include "scenes/level/LevelSceneFixture.h"
#include "level/StationStop.h"

namespace {

using namespace game;

struct Drive {
    float secondsTo20 = -1.0f;  ///< from a stand at full lever to 20 m/s (read-out 100)
    float topSpeed = 0.0f;      ///< m/s after a long run at full lever
    float steadyAt75 = 0.0f;    ///< m/s held at lever 0.75
};

class LocomotiveDrive : public level_test::LevelSceneFixture, public ::testing::WithParamInterface<int> {
protected:
    Drive DriveOn(int locomotive) {
        engine_.Scenes().UnloadAll();
        LoadStraight(locomotive);
        Run(0.5);
        Drive d;
        TrainController* controls = TrainController::instance.Get();
        const auto stops = engine_.Scenes().FindObjectsOfType<StationStop>(true);
        if (controls == nullptr || stops.size() != 1) {
            ADD_FAILURE() << "no train or stop bar";
            return d;
        }
        const StationStop& stop = *stops.front();
        controls->scrollbar->SetValue(1.0f);
        for (int frame = 1; frame <= 60 * 30; ++frame) {
            Run(1.0 / 60.0);
            if (d.secondsTo20 < 0.0f && stop.Speed() >= 20.0f) d.secondsTo20 = static_cast<float>(frame) / 60.0f;
        }
        d.topSpeed = stop.Speed();
        controls->scrollbar->SetValue(0.75f);
        Run(40.0);
        d.steadyAt75 = stop.Speed();
        return d;
    }
};

TEST_P(LocomotiveDrive, IsAStepUpFromTheOneBefore) {
    const int index = GetParam();
    const Drive before = DriveOn(index - 1);
    const Drive mine = DriveOn(index);
    SCOPED_TRACE("locomotive " + std::to_string(index));
    ASSERT_GT(before.secondsTo20, 0.0f);
    ASSERT_GT(mine.secondsTo20, 0.0f);
    EXPECT_LT(mine.secondsTo20, before.secondsTo20);
    EXPECT_GT(mine.steadyAt75, before.steadyAt75);
    EXPECT_GT(mine.topSpeed, before.topSpeed);
    // At full lever the wheels run at their spin limit without slipping.
    EXPECT_NEAR(mine.topSpeed, TuningOf(index).TopSpeed(), 0.005f * TuningOf(index).TopSpeed());
    EXPECT_NEAR(before.topSpeed, TuningOf(index - 1).TopSpeed(), 0.005f * TuningOf(index - 1).TopSpeed());
}

INSTANTIATE_TEST_SUITE_P(Garage, LocomotiveDrive, ::testing::Range(1, LocomotiveLooks::kCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Locomotive" + std::to_string(info.param);
                         });

}  // namespace
