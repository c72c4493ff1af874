// The player's train: speed read-out, lever and body drag, brake, trigger
// volumes along the track, the end station, obstacles, and the wheel torque
// (with real physics: once per fixed step, whatever the frame rate).

#include <gtest/gtest.h>

#include "level/LevelRulesFixture.h"
#include "level/RunRecord.h"
#include "platform/core/FrameClock.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsSystem.h"

namespace level_test {
namespace {

using game::GameEnums;
using game::TrainManager;

// Drives the train's rules by hand: a test starts the level, sets velocities, levers or flags,
// calls the trigger and collision handlers directly and then reads the controls, the wallet, the
// store or the camera. StartLevel comes first, because it fills level_, which the helpers here
// work on, and because it clears the level-over flag. Frames lets the per-frame work of the train
// and the controls run before the results are read. The torque tests further down add the physics
// system and compare the wheels with a reference wheel.
class TrainManagerTest : public LevelRulesFixture {
protected:
    /// Starts the level with the orbit camera running (it takes the crash and completion flags).
    Level& StartWithCamera() {
        Level& l = StartLevel();
        // The orbit camera is reachable through Orbit::instance after this frame; tests that read
        // isrotateCam or rot_offset rely on it.
        Frames(1);
        EXPECT_EQ(game::Orbit::instance.Get(), l.orbit);
        return l;
    }
    /// Stops the train (body and first wheel) so that the end station can act.
    void Stop() {
        // The end station looks at the body's velocity and at the wheel speed, so clearing one of
        // them wouldn't be enough.
        level_.body->SetVelocity(Vec3(0.0f));
        SetWheelSpeed(0.0f);
    }
    void StayInEndStation() { level_.train->OnTriggerStay(Volume("Station", "EndStation")); }
};

// The length of the velocity is cut to a whole number before it is multiplied: 12.9 gives 12 and
// so 60, not 64. Direction doesn't matter: (3, 0, 4) has length 5 and reads 25, and driving
// backwards reads the same as forwards.
TEST_F(TrainManagerTest, SpeedReadOutIsFiveTimesTheTruncatedWheelSpeed) {
    Level& l = StartLevel();
    const struct {
        Vec3 velocity;
        int speed;
    } cases[] = {
        {{0.0f, 0.0f, 12.9f}, 60}, {{0.0f, 0.0f, 0.99f}, 0}, {{0.0f, 0.0f, -12.9f}, 60},
        {{3.0f, 0.0f, 4.0f}, 25},  {{0.0f, 0.0f, 32.0f}, 160}, {{0.0f, 0.0f, 0.0f}, 0},
    };
    for (const auto& c : cases) {
        l.wheels.front()->SetVelocity(c.velocity);
        l.wheels.back()->SetVelocity(Vec3(0.0f, 0.0f, 50.0f));  // only the first wheel counts
        Frames(1);
        EXPECT_EQ(l.train->speed, c.speed);
        EXPECT_EQ(l.controls->Speed_text->GetText(), "Speed: " + std::to_string(c.speed));
    }
}

TEST_F(TrainManagerTest, TheBodyIsTheLocomotivesOwnAndIsFoundAgainWhenReplaced) {
    Level& l = StartLevel();
    EXPECT_EQ(l.train->Body(), l.body);
    engine::Destroy(l.body);
    // The frame lets the destroy take effect before the body is asked for again.
    Frames(1);
    EXPECT_EQ(l.train->Body(), nullptr);
    auto* fresh = l.train->GetGameObject().AddComponent<engine::Rigidbody>();
    // No frame runs between adding the new body and asking for it, so Body() has to find it at the
    // call itself. A pointer kept from the start would refer to a destroyed component.
    EXPECT_EQ(l.train->Body(), fresh);
}

TEST_F(TrainManagerTest, LeverSetsTheBodyDrag) {
    Level& l = StartLevel();
    const struct {
        float lever;
        float drag;
    } cases[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.25f, 0.75f}, {0.5f, 0.5f}};
    // Drag is one minus the lever, so a lever at 0.25 leaves a drag of 0.75 and a full lever
    // leaves none.
    for (const auto& c : cases) {
        l.controls->scrollbar->SetValue(c.lever);
        Frames(1);
        EXPECT_FLOAT_EQ(l.train->speedSlider, c.lever);
        EXPECT_FLOAT_EQ(l.body->Drag(), c.drag);
    }
}

TEST_F(TrainManagerTest, BrakeThrowsBothLeversBackToIdleAndTheyStayThere) {
    Level& l = StartLevel();
    l.controls->scrollbar->SetValue(0.7f);
    l.controls->Dashboard_Scrollbar->SetValue(0.7f);
    Frames(1);
    l.controls->BrakePressed();
    Frames(1);
    EXPECT_FLOAT_EQ(l.controls->scrollbar->Value(), 0.0f);
    EXPECT_FLOAT_EQ(l.controls->Dashboard_Scrollbar->Value(), 0.0f);
    l.controls->BrakeReleased();
    // Several frames after the release show that the earlier 0.7 isn't brought back; with the
    // lever at 0 the drag is then 1.
    Frames(5);
    EXPECT_FLOAT_EQ(l.controls->scrollbar->Value(), 0.0f);
    EXPECT_FLOAT_EQ(l.body->Drag(), 1.0f);
}

TEST_F(TrainManagerTest, DistanceIsAStraightLineFromTheStart) {
    Level& l = StartLevel();
    const Vec3 start = l.trainObject->GetTransform().LocalPosition();
    // A 30 by 40 offset makes a straight line of 50. Back at the start the value falls to 0,
    // although 100 has been driven by then.
    l.trainObject->GetTransform().SetLocalPosition(start + Vec3(30.0f, 0.0f, 40.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(l.train->dist, 50.0f);
    l.trainObject->GetTransform().SetLocalPosition(start);  // out and back
    Frames(1);
    EXPECT_FLOAT_EQ(l.train->dist, 0.0f);
}

TEST_F(TrainManagerTest, OverspeedPointSetsThePanicBrakesOnlyAbove150) {
    Level& l = StartLevel();
    // 30.5 is cut to 30 and reads exactly 150, which is not yet too fast. The read-out moves in
    // fives, so 155 is the lowest one that sets the brakes.
    SetWheelSpeed(30.5f);  // speed 150
    l.train->OnTriggerEnter(Volume("OverspeedTrigger"));
    EXPECT_FALSE(l.controls->isPanicBrakes);
    SetWheelSpeed(31.2f);  // speed 155
    l.train->OnTriggerEnter(Volume("OverspeedTrigger"));
    EXPECT_TRUE(l.controls->isPanicBrakes);
    SetWheelSpeed(0.0f);
    l.train->OnTriggerEnter(Volume("OverspeedTrigger"));
    EXPECT_TRUE(l.controls->isPanicBrakes);  // it stays set
}

TEST_F(TrainManagerTest, TheEmergencyBrakeHoldsTheLeverAtIdleUntilTheTrainStands) {
    Level& l = StartLevel();
    // The run record is put into the scene so that the number of emergency brakes can be checked.
    auto* record = Scene().CreateObject("RunRecord")->AddComponent<game::RunRecord>();
    l.controls->scrollbar->SetValue(1.0f);
    SetWheelSpeed(31.2f);  // speed 155
    l.train->OnTriggerEnter(Volume("OverspeedTrigger"));
    EXPECT_TRUE(l.controls->isEmergencyBraking);
    Frames(1);
    EXPECT_FLOAT_EQ(l.controls->scrollbar->Value(), 0.0f);
    // Pushing the lever or letting go of the brake while it brakes changes nothing.
    l.controls->BrakePressed();
    l.controls->BrakeReleased();
    l.controls->scrollbar->SetValue(0.8f);
    // The train is slower but still rolling, so the brake must hold on and the lever pushed to 0.8
    // must return to 0.
    SetWheelSpeed(10.0f);
    EXPECT_TRUE(l.controls->isEmergencyBraking);
    EXPECT_FLOAT_EQ(l.controls->scrollbar->Value(), 0.0f);
    // A second overspeed point while it brakes is the same emergency brake.
    SetWheelSpeed(31.2f);
    l.train->OnTriggerEnter(Volume("OverspeedTrigger"));
    EXPECT_EQ(record->emergencyBrakes, 1);
    // Standing, the train is the driver's again.
    SetWheelSpeed(0.0f);
    Frames(1);
    EXPECT_FALSE(l.controls->isEmergencyBraking);
    l.controls->scrollbar->SetValue(0.6f);
    // Two frames make sure that nothing pulls the lever back to idle once the brake has let go.
    Frames(2);
    EXPECT_FLOAT_EQ(l.controls->scrollbar->Value(), 0.6f);
    // The two flags have different lives: isEmergencyBraking ends when the train stands,
    // isPanicBrakes stays set.
    EXPECT_TRUE(l.controls->isPanicBrakes);
    // The next overspeed point applies it again.
    SetWheelSpeed(31.2f);
    l.train->OnTriggerEnter(Volume("OverspeedTrigger"));
    EXPECT_TRUE(l.controls->isEmergencyBraking);
    EXPECT_EQ(record->emergencyBrakes, 2);
}

TEST_F(TrainManagerTest, DrivenDistanceAddsUpTheWayForwardAndBack) {
    Level& l = StartLevel();
    const Vec3 start = l.trainObject->GetTransform().LocalPosition();
    // The steps are offsets from the start, not from one another. The legs are therefore 50 out,
    // 50 back and 10 backwards, 110 in all, while the straight line to the start is 10.
    for (const Vec3& step : {Vec3(30.0f, 0.0f, 40.0f), Vec3(0.0f), Vec3(0.0f, 0.0f, -10.0f)}) {
        l.trainObject->GetTransform().SetLocalPosition(start + step);
        // A frame is needed at each place, because the way is added up from the positions seen in
        // successive frames. Without it the turning point at 50 would be missed.
        Frames(1);
    }
    EXPECT_FLOAT_EQ(l.train->driven, 110.0f);
    EXPECT_FLOAT_EQ(l.train->dist, 10.0f);
}

TEST_F(TrainManagerTest, CameraEffectVolumesSwitchTheEffectAndLeaveTheCab) {
    Level& l = StartLevel();
    l.controls->CameraCheck();  // cab view
    ASSERT_TRUE(l.controls->Dashboard->ActiveSelf());
    l.train->OnTriggerEnter(Volume("CamEffectTrigger"));
    EXPECT_TRUE(l.cameraEffect->ActiveSelf());
    // The effect volume takes the view from the cab, count 1, to count 0, and the dashboard gives
    // way to the game UI.
    EXPECT_EQ(l.controls->camCount, 0);
    EXPECT_FALSE(l.controls->Dashboard->ActiveSelf());
    EXPECT_TRUE(l.controls->GameUI->ActiveSelf());

    l.train->OnTriggerEnter(Volume("CamEffectTriggerOFF"));
    EXPECT_FALSE(l.cameraEffect->ActiveSelf());

    l.controls->camCount = 2;  // side view is kept
    l.train->OnTriggerEnter(Volume("CamEffectTrigger"));
    EXPECT_EQ(l.controls->camCount, 2);
}

/// Stands for the level's hint layer and another train's start point: counts the operations it receives.
class OperationLog : public engine::Component {
public:
    void Brake() { calls.push_back("OnBrakeEnable"); }
    void Cam() { calls.push_back("OnCamEnable"); }
    void Warning() { calls.push_back("OnWarningEnable"); }
    void Turn() { calls.push_back("OnTurnEnable"); }
    void Release() { calls.push_back("ReleaseTrain"); }
    // Messages reach this component by the names in this table, and each handler records the name
    // it is listed under. The table is a function-local static, so it is built once and the
    // returned pointer stays valid for all instances.
    const engine::OperationTable* Operations() const override {
        static const engine::OperationTable table = std::move(engine::OperationTable::For<OperationLog>()
                                                                  .Add("OnBrakeEnable", &OperationLog::Brake)
                                                                  .Add("OnCamEnable", &OperationLog::Cam)
                                                                  .Add("OnWarningEnable", &OperationLog::Warning)
                                                                  .Add("OnTurnEnable", &OperationLog::Turn)
                                                                  .Add("ReleaseTrain", &OperationLog::Release))
                                                        .Build();
        return &table;
    }
    std::vector<std::string> calls;
};

TEST_F(TrainManagerTest, HintVolumesShowTheirHintsWhenTheLevelHasThem) {
    Level& l = StartLevel();
    for (const char* name : {"BrakeTrigger", "CamTrigger", "StationTrigger", "TurnTrigger"}) {
        l.train->OnTriggerEnter(Volume(name));  // no hint layer: nothing happens
    }
    // The layer arrives after the train has started and has already met the volumes without it, so
    // the train must not remember that it was absent.
    auto* hints = Scene().CreateObject("HelpManager")->AddComponent<OperationLog>();
    Frames(1);
    for (const char* name : {"BrakeTrigger", "CamTrigger", "StationTrigger", "TurnTrigger", "Other"}) {
        l.train->OnTriggerEnter(Volume(name));
    }
    // The whole list is compared, so it also proves that each volume gives one hint, in order, and
    // that the volume named Other gives none.
    EXPECT_EQ(hints->calls,
              (std::vector<std::string>{"OnBrakeEnable", "OnCamEnable", "OnWarningEnable", "OnTurnEnable"}));
}

TEST_F(TrainManagerTest, StartPointReleasesTheTrainItNames) {
    Level& l = StartLevel();
    // Both volumes have the same name and differ in the tag alone, which shows that the tag
    // decides whether a train is released.
    engine::Collider& start = Volume("Start", "AI_Start");
    auto* point = start.GetGameObject().AddComponent<OperationLog>();
    engine::Collider& untagged = Volume("Start");
    auto* other = untagged.GetGameObject().AddComponent<OperationLog>();
    Frames(1);
    l.train->OnTriggerEnter(start);
    l.train->OnTriggerEnter(untagged);
    EXPECT_EQ(point->calls, std::vector<std::string>{"ReleaseTrain"});
    EXPECT_TRUE(other->calls.empty());
}

TEST_F(TrainManagerTest, EndStationCompletesOnlyWhenEveryConditionHolds) {
    // The pairs sit close to the limits: a body speed of 0.34 along z passes and 0.35 doesn't, a
    // wheel speed of 1.0 passes and 1.01 doesn't. The body's z velocity is compared with its sign,
    // so -5 passes. A level that is already over can't be completed.
    const struct {
        float bodyZ;
        float wheelSpeed;
        bool overBefore;
        bool completes;
    } cases[] = {
        {0.0f, 0.0f, false, true},  {0.34f, 1.0f, false, true}, {0.35f, 0.0f, false, false},
        {0.0f, 1.01f, false, false}, {-5.0f, 0.5f, false, true}, {0.0f, 0.0f, true, false},
    };
    for (const auto& c : cases) {
        engine_.Scenes().LoadScene("Level1");
        // level_ holds pointers into the scene that was just replaced, so it is emptied before
        // StartLevel fills it again.
        level_ = Level{};
        Level& l = StartLevel();
        GameEnums::iCurrentLevel = 1;
        // This has to follow StartLevel, which clears the flag; set earlier, the last case would
        // complete.
        Wallet().isGameOver = c.overBefore;
        l.body->SetVelocity(Vec3(0.0f, 0.0f, c.bodyZ));
        SetWheelSpeed(c.wheelSpeed);
        StayInEndStation();
        EXPECT_EQ(l.controls->LC_PopUp->ActiveSelf(), c.completes) << c.bodyZ << " " << c.wheelSpeed;
        EXPECT_EQ(GameEnums::iCurrentLevel, c.completes ? 2 : 1);
    }
}

TEST_F(TrainManagerTest, EndStationCompletesOnceAndUnlocksTheNextLevel) {
    Level& l = StartWithCamera();
    GameEnums::iCurrentLevel = 3;
    store_->SetInt("UnloackedLevelsCount", 3);
    // A turned camera makes the reset visible; from a zero offset the final check would prove
    // nothing.
    l.orbit->rot_offset = Vec3(0.0f, 40.0f, 0.0f);
    const std::int32_t before = Wallet().totalCoins;
    Stop();
    // The stay handler can be called many times while the train stands in the volume. It is called
    // twice in a row here and again after some frames, yet the level must rise by one and the
    // coins by 1000 once.
    StayInEndStation();
    StayInEndStation();
    Frames(3);
    StayInEndStation();
    EXPECT_EQ(GameEnums::iCurrentLevel, 4);
    EXPECT_EQ(store_->GetInt("UnloackedLevelsCount"), 4);
    EXPECT_TRUE(Wallet().isGameOver);
    EXPECT_EQ(Wallet().totalCoins, before + 1000);
    EXPECT_EQ(l.orbit->rot_offset, Vec3(0.0f));
}

TEST_F(TrainManagerTest, UnlockCountOnlyEverRises) {
    const struct {
        int level;
        int unlockedBefore;
        int levelAfter;
        int unlockedAfter;
    } cases[] = {{11, 11, 1, 11}, {11, 5, 1, 5}, {3, 3, 4, 4}, {3, 7, 4, 7}, {1, 0, 2, 2}};
    for (const auto& c : cases) {
        engine_.Scenes().LoadScene("Level1");
        level_ = Level{};
        StartLevel();
        GameEnums::iCurrentLevel = c.level;
        store_->SetInt("UnloackedLevelsCount", c.unlockedBefore);
        Stop();
        StayInEndStation();
        EXPECT_EQ(GameEnums::iCurrentLevel, c.levelAfter) << c.level;
        EXPECT_EQ(store_->GetInt("UnloackedLevelsCount"), c.unlockedAfter) << c.level;
    }
}

TEST_F(TrainManagerTest, CompletingInTheCabKeepsTheView) {
    Level& l = StartLevel();
    l.controls->CameraCheck();
    Stop();
    StayInEndStation();
    EXPECT_TRUE(l.controls->LC_PopUp->ActiveSelf());
    // Count 1 is the cab view set by CameraCheck above; completion must not switch it.
    EXPECT_EQ(l.controls->camCount, 1);
    EXPECT_TRUE(l.controls->Dashboard->ActiveSelf());
}

TEST_F(TrainManagerTest, ObstacleFailsTheLevelOnceAndSlowsTheCoaches) {
    Level& l = StartWithCamera();
    GameObject* coach = Scene().CreateObject("Coach");
    auto* coachBody = coach->AddComponent<engine::Rigidbody>();
    // Bodies in this list are the ones slowed when the train hits an obstacle; the drag of 10 is
    // checked on this one.
    l.train->_constraints.push_back(coachBody);

    // Contacts with other tags, the train's own body among them, must not end the level.
    Hit("Untagged");
    Hit("TrainBody");
    EXPECT_FALSE(Wallet().isGameOver);
    EXPECT_FALSE(l.controls->LF_PopUp->ActiveSelf());

    Hit("Obstacle");
    EXPECT_TRUE(l.controls->LF_PopUp->ActiveSelf());
    EXPECT_TRUE(Wallet().isGameOver);
    EXPECT_TRUE(l.train->IsHit());
    EXPECT_TRUE(l.orbit->isrotateCam);
    EXPECT_FLOAT_EQ(coachBody->Drag(), 10.0f);

    // A second contact after the level is over does nothing.
    l.controls->LF_PopUp->SetActive(false);
    Hit("Obstacle");
    EXPECT_FALSE(l.controls->LF_PopUp->ActiveSelf());
}

TEST_F(TrainManagerTest, ObstacleAfterCompletionChangesNothing) {
    Level& l = StartWithCamera();
    Stop();
    StayInEndStation();
    ASSERT_TRUE(l.controls->LC_PopUp->ActiveSelf());
    // Completion has already set the level-over flag, so the contact must leave the hit mark and
    // the camera alone too.
    Hit("Obstacle");
    EXPECT_FALSE(l.controls->LF_PopUp->ActiveSelf());
    EXPECT_FALSE(l.train->IsHit());
    EXPECT_FALSE(l.orbit->isrotateCam);
}

TEST_F(TrainManagerTest, HitTrainSlidingIntoTheStationDoesNotComplete) {
    Level& l = StartLevel();
    Hit("Obstacle");
    Wallet().isGameOver = false;  // even with the flag cleared again, a hit train never completes
    Stop();
    StayInEndStation();
    EXPECT_FALSE(l.controls->LC_PopUp->ActiveSelf());
    EXPECT_EQ(GameEnums::iCurrentLevel, 1);
}

TEST_F(TrainManagerTest, StartClearsTheLevelOverFlag) {
    // The flag is set before the start, as if left over from the level played before.
    Wallet().isGameOver = true;
    StartLevel();
    EXPECT_FALSE(Wallet().isGameOver);
}

TEST_F(TrainManagerTest, BlastEffectCopiesTheExplosionUnderTheTrain) {
    engine_.GetResources().RegisterTemplate("Explosion", [](GameObject& root) { root.SetTag("Effect"); });
    Level& l = StartLevel();
    // The train is moved away from the origin so that world and local positions differ. The blast
    // becomes a child of the train, and a position wrongly taken as local would be off by the
    // train's own 100.
    l.trainObject->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 100.0f));
    l.train->_blastEffect = "Explosion";
    // The result 1 says that one receiver handled the message.
    EXPECT_EQ(l.trainObject->SendMessage("BlastEffect", Vec3(1.0f, 2.0f, 103.0f)), 1);
    engine::Transform* blast = l.trainObject->GetTransform().Find("Explosion");
    ASSERT_NE(blast, nullptr);
    // The tag is set by the template alone, so it proves that the object was made from it.
    EXPECT_EQ(blast->GetGameObject().Tag(), "Effect");
    EXPECT_NEAR(glm::length(blast->Position() - Vec3(1.0f, 2.0f, 103.0f)), 0.0f, 1e-4f);
}

// ---- wheel torque, with the physics running ----

/// A wheel that receives a fixed torque about its own x axis in every fixed step once armed.
class ReferenceTorque : public engine::Component {
public:
    // The torque is added in FixedUpdate, once per physics step, which is the rhythm the train's
    // wheels are measured against.
    void FixedUpdate() override {
        if (armed) GetGameObject().GetComponent<engine::Rigidbody>()->AddRelativeTorque(Vec3(torque, 0.0f, 0.0f));
    }
    bool armed = false;
    float torque = 0.0f;
};

class TrainTorqueTest : public TrainManagerTest {
protected:
    // The physics system is added before any level starts, so the bodies made by the tests are
    // simulated.
    TrainTorqueTest() { engine_.AddSystem(std::make_unique<engine::PhysicsSystem>()); }

    static void MakeWheel(engine::Rigidbody& wheel) {
        // The train's wheels and the reference get the same mass, shape and spin limit. Any
        // difference would change the inertia and make equal torques give unequal spins.
        wheel.SetMass(4000.0f);
        wheel.SetMaxAngularVelocity(80.0f);
        auto* shape = wheel.GetGameObject().AddComponent<engine::CylinderCollider>();
        shape->SetRadius(0.4f);
        shape->SetHeight(0.2f);
        shape->SetDirection(0);
    }

    /// Starts the level with wheels that spin freely in the air, and a free reference wheel.
    Level& StartSpinning() {
        Level& l = StartLevel();
        for (engine::Rigidbody* wheel : l.wheels) MakeWheel(*wheel);
        GameObject* ref = Scene().CreateObject("Reference");
        ref->GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
        auto* body = ref->AddComponent<engine::Rigidbody>();
        // Without gravity the reference stays in the air, and nothing but its torque acts to turn
        // it.
        body->SetUseGravity(false);
        MakeWheel(*body);
        reference_ = ref->AddComponent<ReferenceTorque>();
        referenceBody_ = body;
        Frames(1);
        return l;
    }
    /// From now on both the train's wheels and the reference spin up from rest.
    void Arm(float referenceTorque) {
        // The wheels may already have turned while the lever setting took effect, so all spins are
        // cleared at the moment the reference is armed. Both sides then count the same steps.
        for (engine::Rigidbody* wheel : level_.wheels) wheel->SetAngularVelocity(Vec3(0.0f));
        referenceBody_->SetAngularVelocity(Vec3(0.0f));
        reference_->torque = referenceTorque;
        reference_->armed = true;
    }
    float Spin(engine::Rigidbody& body) { return body.AngularVelocity().x; }
    /// Equal to the reference's spin within 0.1 % (rounding of the solver; a torque
    /// added per frame instead of per step would be 20 % off at 60 frames a second).
    void ExpectSameSpin(engine::Rigidbody& wheel) {
        const float expected = Spin(*referenceBody_);
        // The tolerance grows with the expected spin; the small constant keeps it from vanishing
        // when that spin is near zero.
        EXPECT_NEAR(Spin(wheel), expected, 1e-3f * std::fabs(expected) + 1e-5f) << wheel.Name();
    }

    ReferenceTorque* reference_ = nullptr;
    engine::Rigidbody* referenceBody_ = nullptr;
};

TEST_F(TrainTorqueTest, FullLeverForwardGivesEachWheel20000PerFixedStepAtAnyFrameRate) {
    Level& l = StartSpinning();
    l.controls->scrollbar->SetValue(1.0f);
    // The train takes over the lever in this frame, before Arm starts the comparison. Otherwise
    // the reference could begin pulling earlier than the wheels.
    Frames(1);
    Arm(20000.0f);
    // 30 frames of 1/60 s are 25 fixed steps: torque added per frame would give 1.2 times the spin.
    Frames(30);
    // The bounds keep the comparison meaningful: the wheel must really turn, and it must stay
    // below the limit of 80, where different torques would end at the same spin. A solid cylinder
    // of this size has an inertia of 320, so 20000 over half a second gives about 31.
    ASSERT_GT(Spin(*referenceBody_), 5.0f);
    ASSERT_LT(Spin(*referenceBody_), 79.0f);
    for (engine::Rigidbody* wheel : l.wheels) ExpectSameSpin(*wheel);

    // Frames of 1/30 s (two fixed steps each) pull exactly as hard.
    Arm(20000.0f);
    // Ten such frames make 20 fixed steps for the wheels and for the reference alike.
    for (int i = 0; i < 10; ++i) engine_.Frame(2 * engine::FrameClock::kFixedDeltaTime);
    for (engine::Rigidbody* wheel : l.wheels) ExpectSameSpin(*wheel);
}

TEST_F(TrainTorqueTest, ReversePullsTwiceAsHardAtTheSameLever) {
    Level& l = StartSpinning();
    l.train->isReverse = true;
    l.controls->scrollbar->SetValue(0.5f);
    Frames(1);
    // Half a lever in reverse matches -20000, the size that forward needs a full lever for.
    Arm(-20000.0f);
    Frames(20);
    ASSERT_LT(Spin(*referenceBody_), -5.0f);
    for (engine::Rigidbody* wheel : l.wheels) ExpectSameSpin(*wheel);
}

TEST_F(TrainTorqueTest, NoTorqueOnceTheLevelIsOver) {
    Level& l = StartSpinning();
    l.controls->scrollbar->SetValue(1.0f);
    Frames(1);
    Wallet().isGameOver = true;
    // With no torque the reference stays at rest; arming here serves to clear the spin gained in
    // the frame before the level was over.
    Arm(0.0f);
    Frames(20);
    for (engine::Rigidbody* wheel : l.wheels) EXPECT_NEAR(Spin(*wheel), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(l.body->Drag(), 0.0f);  // the lever still sets the drag
}

TEST_F(TrainTorqueTest, DisplayTrainSpinsItsWheelsAndIgnoresTheControls) {
    Level& l = StartSpinning();
    l.train->isDummyAI = true;
    // Each setting would leave a trace if the display train obeyed it: a wheel speed of 12 would
    // read 60, a full lever would turn the drag of 0.4 into 0, and the brake would throw the lever
    // back to 0.
    l.controls->scrollbar->SetValue(1.0f);
    l.controls->BrakePressed();
    SetWheelSpeed(12.0f);
    l.body->SetDrag(0.4f);
    // A display train turns its wheels with 200 per step, a hundredth of the full forward pull, so
    // the check below asks just for a spin above zero.
    Arm(200.0f);
    Frames(20);
    for (engine::Rigidbody* wheel : l.wheels) ExpectSameSpin(*wheel);
    EXPECT_GT(Spin(*referenceBody_), 0.0f);
    EXPECT_EQ(l.train->speed, 0);
    EXPECT_FLOAT_EQ(l.body->Drag(), 0.4f);
    EXPECT_FLOAT_EQ(l.controls->scrollbar->Value(), 1.0f);
    for (engine::Rigidbody* wheel : l.wheels) EXPECT_FLOAT_EQ(wheel->Drag(), 0.0f);
}

}  // namespace
}  // namespace level_test
