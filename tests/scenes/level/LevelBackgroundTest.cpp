// A driving level sent to the background pauses itself, as its pause button would.

#include <gtest/gtest.h>

#include "LevelSceneFixture.h"
#include "level/TrainController.h"
#include "scenes/level/LevelScenes.h"

namespace level_test {
namespace {

class LevelBackground : public LevelSceneFixture {};

TEST_F(LevelBackground, PausesARunningLevelOnceAndLeavesThePauseToThePlayer) {
    Load();
    Run(1.0);
    game::TrainController* controls = game::TrainController::instance.Get();
    ASSERT_NE(controls, nullptr);
    ASSERT_FALSE(controls->PausePopUp->ActiveSelf());

    game::PauseLevelForBackground(engine_);
    Run(0.5);
    EXPECT_TRUE(controls->PausePopUp->ActiveSelf());
    EXPECT_EQ(engine_.Clock().TimeScale(), 0.0);

    // Going away again while paused changes nothing; resuming is the player's.
    game::PauseLevelForBackground(engine_);
    controls->OnClick("pResume");
    Run(0.5);
    EXPECT_FALSE(controls->PausePopUp->ActiveSelf());
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
}

TEST_F(LevelBackground, OutsideALevelNothingHappens) {
    game::PauseLevelForBackground(engine_);
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
}

}  // namespace
}  // namespace level_test
