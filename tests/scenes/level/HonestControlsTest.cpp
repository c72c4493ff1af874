// Controls that never lie, in Level1 through the player's own touches: a held
// control lets go when its layout goes away.

#include <gtest/gtest.h>

#include <string>

#include "core/RunState.h"
#include "level/LevelManager.h"
#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "scenes/level/LevelSceneFixture.h"

namespace {

using namespace game;
using engine::TouchAction;

class HonestControls : public level_test::LevelSceneFixture {
protected:
    TrainController& Start(const std::string& level = "Level1") {
        Load(level);
        Run(0.1);
        TrainController* controls = TrainController::instance.Get();
        EXPECT_NE(controls, nullptr);
        return *controls;
    }
    engine::Vec2 Centre(const std::string& name) {
        engine::GameObject* g = engine_.Scenes().Find(name);
        EXPECT_NE(g, nullptr) << name;
        return g->GetComponent<engine::Selectable>()->ScreenCentre();
    }
    void Tap(const std::string& name, int finger = 12) {
        const engine::Vec2 at = Centre(name);
        input_->InjectTouch(finger, TouchAction::Down, at);
        input_->InjectTouch(finger, TouchAction::Up, at);
        Run(0.1);
    }
};

TEST_F(HonestControls, AHeldBrakeLetsGoWhenTheCameraChangesTheLayout) {
    // Hold BRAKE, tap CAMERA into the cab view with another finger, lift the first:
    // the brake is off, the squeal stops and the cab's lever drives the train again.
    TrainController& c = Start();
    const engine::Vec2 brake = Centre("BrakeBtn");
    input_->InjectTouch(11, TouchAction::Down, brake);
    Run(0.2);
    ASSERT_TRUE(c.isBraking);
    Tap("CameraBtn");
    ASSERT_TRUE(c.ShowsCab());
    EXPECT_FALSE(c.isBraking);
    input_->InjectTouch(11, TouchAction::Up, brake);
    Run(0.1);
    EXPECT_FALSE(c.isBraking);
    ASSERT_TRUE(c.MoveLiveLever(0.6f));
    Run(0.5);
    EXPECT_FLOAT_EQ(c.LiveLever()->Value(), 0.6f);
    EXPECT_FLOAT_EQ(c.scrollbar->Value(), 0.6f);
}

TEST_F(HonestControls, ATapOnTheCompleteCardsButtonWhileTheCardGrowsInActs) {
    // A finger on NEXT as the card appears, held as a finger
    // is while the card grows under it: the tap still leads on to the garage.
    Start();
    ASSERT_NE(LevelManager::instance.Get(), nullptr);
    LevelManager::instance->OnLevelComplete();
    RunState::SetGameOver(true);
    Run(1.0 / 60.0);
    ASSERT_TRUE(TrainController::instance->LC_PopUp->ActiveInHierarchy());
    auto* next = engine_.Scenes().Find("Next")->GetComponent<engine::Button>();
    int taps = 0;
    next->OnClick().AddListener([&taps] { ++taps; });
    const engine::Vec2 at = next->ScreenCentre();
    input_->InjectTouch(12, TouchAction::Down, at);
    Run(0.3);
    ASSERT_GT(glm::length(next->ScreenCentre() - at), 50.0f) << "the card grows under the finger";
    input_->InjectTouch(12, TouchAction::Up, at);
    Run(0.05);
    EXPECT_EQ(taps, 1);
}

}  // namespace
