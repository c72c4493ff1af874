// Wheel brakes: the spin limit, the drag while the brake is held, the harder
// panic brakes, free rolling once released, and nothing for a display train.

#include <gtest/gtest.h>

#include "level/LevelRulesFixture.h"
#include "platform/physics/Joint.h"

namespace level_test {
namespace {

class WheelManagerTest : public LevelRulesFixture {};

TEST_F(WheelManagerTest, LimitsTheWheelSpinTo80) {
    Level& l = StartLevel();
    for (engine::Rigidbody* wheel : l.wheels) EXPECT_FLOAT_EQ(wheel->MaxAngularVelocity(), 80.0f);
}

TEST_F(WheelManagerTest, BrakeDragApproachesThreeAndReleaseRollsFreelyAtOnce) {
    Level& l = StartLevel();
    engine::Rigidbody& wheel = *l.wheels.front();
    l.controls->BrakePressed();
    Frames(1);
    // One frame of 1/60 s at dragspeed 0.15: 3 × 0.0025.
    EXPECT_NEAR(wheel.Drag(), 3.0f * (0.15f / 60.0f), 1e-6f);
    Run(60.0);
    EXPECT_GT(wheel.Drag(), 2.9f);
    EXPECT_LE(wheel.Drag(), 3.0f);

    l.controls->isPanicBrakes = true;  // released with the panic flag set: still free at once
    l.controls->BrakeReleased();
    Frames(1);
    EXPECT_FLOAT_EQ(wheel.Drag(), 0.0f);
}

TEST_F(WheelManagerTest, PanicBrakesSettleNear7Point7) {
    Level& l = StartLevel();
    l.controls->isPanicBrakes = true;
    l.controls->BrakePressed();
    Run(120.0);
    for (engine::Rigidbody* wheel : l.wheels) EXPECT_NEAR(wheel->Drag(), 7.7f, 0.05f);
}

TEST_F(WheelManagerTest, TheEmergencyBrakeBrakesWhetherTheBrakeIsHeldOrNot) {
    Level& l = StartLevel();
    SetWheelSpeed(20.0f);  // it brakes until the train stands
    l.controls->isPanicBrakes = true;
    l.controls->isEmergencyBraking = true;
    Run(120.0);
    for (engine::Rigidbody* wheel : l.wheels) EXPECT_NEAR(wheel->Drag(), 10.0f, 0.05f);
    l.controls->BrakePressed();
    l.controls->BrakeReleased();
    Frames(1);
    EXPECT_NEAR(l.wheels.front()->Drag(), 10.0f, 0.05f);
    // Once it is off, a released brake rolls freely again.
    l.controls->isEmergencyBraking = false;
    Frames(1);
    EXPECT_FLOAT_EQ(l.wheels.front()->Drag(), 0.0f);
}

// A braked wheel that has all but stopped is held on its axle, so that a train
// braked to a stand stays put on a grade; a wheel still rolling is only dragged,
// and letting go of the brake frees it.
TEST_F(WheelManagerTest, ABrakedWheelThatHasAllButStoppedIsHeldOnItsAxle) {
    Level& l = StartLevel();
    engine::HingeJoint* axle = nullptr;
    {
        engine::Engine::BuildScope build(engine_);
        axle = l.wheels.front()->GetGameObject().AddComponent<engine::HingeJoint>();
        axle->SetConnectedBody(l.body);
    }
    const auto held = [&] { return axle->BrakeTorque() == game::WheelManager::kHoldTorque; };
    SetWheelSpeed(5.0f);
    l.controls->BrakePressed();
    Frames(1);
    EXPECT_FALSE(held()) << "a rolling wheel was held";
    SetWheelSpeed(0.8f * game::WheelManager::kHoldSpeed);
    EXPECT_TRUE(held());
    l.controls->BrakeReleased();
    Frames(1);
    EXPECT_EQ(axle->BrakeTorque(), 0.0f) << "the brake let go but the wheel stayed held";
}

TEST_F(WheelManagerTest, DragspeedSetsTheRate) {
    Level& l = StartLevel();
    for (game::WheelManager* w : l.wheelManagers) w->dragspeed = 0.6f;
    l.controls->BrakePressed();
    Frames(1);
    EXPECT_NEAR(l.wheels.front()->Drag(), 3.0f * (0.6f / 60.0f), 1e-6f);
}

TEST_F(WheelManagerTest, BrakeFollowsGameTimeAndStandsStillWhilePaused) {
    Level& l = StartLevel();
    l.controls->BrakePressed();
    Frames(10);
    const float before = l.wheels.front()->Drag();
    engine_.Clock().SetTimeScale(0.0);
    Frames(30);
    EXPECT_FLOAT_EQ(l.wheels.front()->Drag(), before);
}

TEST_F(WheelManagerTest, DisplayTrainWheelsDoNothing) {
    Level& l = StartLevel();
    l.train->isDummyAI = true;
    l.wheels.front()->SetDrag(0.5f);
    l.controls->BrakePressed();
    Frames(10);
    EXPECT_FLOAT_EQ(l.wheels.front()->Drag(), 0.5f);
    l.controls->BrakeReleased();
    Frames(1);
    EXPECT_FLOAT_EQ(l.wheels.front()->Drag(), 0.5f);
}

}  // namespace
}  // namespace level_test
