// A driving level sent to the background pauses itself, as its pause button would;
// a phone's back key pauses a running level and resumes a paused one.

#include <gtest/gtest.h>

#include "LevelSceneFixture.h"
#include "level/LevelManager.h"
#include "level/StationStop.h"
#include "level/TrainController.h"
#include "platform/input/InputSystem.h"
#include "scenes/level/LevelScenes.h"

namespace level_test {
namespace {

// Each case drives a real level through the fixture and reads the pause card together with the
// engine's time scale, the level clock or the train's front. The pause comes either from a direct
// PauseLevelForBackground call or from a Back key injected as input, and the last case makes the
// call with no level loaded.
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
    // One click must undo two pause calls: were pauses counted, the card would still be up and the
    // time scale still 0 below.
    controls->OnClick("pResume");
    Run(0.5);
    EXPECT_FALSE(controls->PausePopUp->ActiveSelf());
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
}

TEST_F(LevelBackground, TheBackKeyPausesARunningLevelWithItsClockAndTrainAndAgainResumesIt) {
    Load();
    Run(0.5);
    game::TrainController* controls = game::TrainController::instance.Get();
    const game::StationStop* train = Find("StationStop")->GetComponent<game::StationStop>();
    ASSERT_TRUE(controls != nullptr && train != nullptr);
    // The train has to be moving before the pause, or an unchanged front would prove nothing.
    controls->MoveLiveLever(0.6f);
    Run(4.0);
    const auto back = [this] {
        // The key stays down for one frame of its own, so press and release do not fall into the
        // same frame.
        input_->InjectKey(engine::Key::Back, true);
        Run(1.0 / 60.0);
        input_->InjectKey(engine::Key::Back, false);
        Run(0.5);
    };
    back();
    ASSERT_TRUE(controls->PausePopUp->ActiveInHierarchy());
    const std::int32_t clock = game::LevelManager::instance->RemainingTime();
    const float front = train->Front();
    Run(3.0);
    EXPECT_EQ(game::LevelManager::instance->RemainingTime(), clock) << "the clock ran under the pause card";
    EXPECT_FLOAT_EQ(train->Front(), front) << "the train ran under the pause card";
    back();
    EXPECT_FALSE(controls->PausePopUp->ActiveInHierarchy());
    Run(3.0);
    EXPECT_LT(game::LevelManager::instance->RemainingTime(), clock);
    // More than 10 m in 3 s means an average above 3.3 m/s, so a train that barely creeps after
    // the resume fails.
    EXPECT_GT(train->Front(), front + 10.0f);
}

TEST_F(LevelBackground, OutsideALevelNothingHappens) {
    game::PauseLevelForBackground(engine_);
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
}

}  // namespace
}  // namespace level_test
