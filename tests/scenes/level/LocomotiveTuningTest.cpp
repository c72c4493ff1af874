// Each dearer locomotive drives better than the one before it in the garage,
// through the level's physics on a long straight: it gets away quicker, holds
// more speed for the same lever and runs faster at full lever, where its wheels
// reach their spin limit — the top speed its garage card reads — and the lever's
// notches (25, 50, 75 and 100 %) raise the speed in even steps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "level/TrainController.h"
#include "level/TrainManager.h"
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
    int topReadout = 0;         ///< the speed read-out then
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
        for (int frame = 1; frame <= 60 * 60; ++frame) {
            Run(1.0 / 60.0);
            if (d.secondsTo20 < 0.0f && stop.Speed() >= 20.0f) d.secondsTo20 = static_cast<float>(frame) / 60.0f;
        }
        d.topSpeed = stop.Speed();
        d.topReadout = TrainManager::instance->speed;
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
    // At full lever the wheels run at their spin limit without slipping (the train
    // rolls about 1 % slower than their rims), and the read-out shows the whole
    // m/s of the spin limit in its steps: the figure the garage card gives.
    for (const auto& [drive, i] : {std::pair{mine, index}, std::pair{before, index - 1}}) {
        const float top = TuningOf(i).TopSpeed();
        EXPECT_NEAR(drive.topSpeed, top, 0.015f * top) << "locomotive " << i;
        EXPECT_EQ(drive.topReadout, TrainManager::kSpeedFactor * static_cast<int>(std::floor(top))) << "locomotive " << i;
    }
}

class LeverNotches : public LocomotiveDrive {};

TEST_P(LeverNotches, RaiseTheSpeedInEvenSteps) {
    // Settled at each notch, the read-out stands near that share of the top speed
    // (a fifth either way), each notch higher than the one before; the full
    // lever's notch is the top speed (above).
    const int index = GetParam();
    LoadStraight(index);
    Run(0.5);
    TrainController* controls = TrainController::instance.Get();
    ASSERT_NE(controls, nullptr);
    const float top = static_cast<float>(TrainManager::kSpeedFactor) * TuningOf(index).TopSpeed();
    int before = 0;
    for (const float notch : {0.25f, 0.5f, 0.75f}) {
        controls->scrollbar->SetValue(notch);
        Run(40.0);
        const int readout = TrainManager::instance->speed;
        EXPECT_GE(static_cast<float>(readout), 0.8f * notch * top) << "lever " << notch;
        EXPECT_LE(static_cast<float>(readout), 1.2f * notch * top) << "lever " << notch;
        EXPECT_GT(readout, before) << "lever " << notch;
        before = readout;
    }
}

INSTANTIATE_TEST_SUITE_P(Garage, LocomotiveDrive, ::testing::Range(1, LocomotiveLooks::kCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Locomotive" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Garage, LeverNotches, ::testing::Range(0, LocomotiveLooks::kCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Locomotive" + std::to_string(info.param);
                         });

}  // namespace
