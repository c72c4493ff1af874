// The toy-train cars: motion, signals, crashes and the finish.
#include "minigame/MiniGameFixture.h"

#include "platform/core/Screen.h"
#include "platform/physics/Collision.h"

namespace minigame_test {
namespace {

using game::AddForce;

// Car 0 is the engine and the highest index is the last car. TrainStart is true while a car may
// run, so the two whole-train checks are not opposites: a train with one car halted and one
// running fails both.
class AddForceTest : public MiniGameFixture {
protected:
    bool AllHalted(GameObject* train, int cars) {
        for (int i = 0; i < cars; ++i) {
            if (Car(train, i)->TrainStart) return false;
        }
        return true;
    }
    bool AllRunning(GameObject* train, int cars) {
        for (int i = 0; i < cars; ++i) {
            if (!Car(train, i)->TrainStart) return false;
        }
        return true;
    }
    /// Runs frames until the next fixed step has run.
    void NextPhysicsStep() {
        // Compares the step counter instead of running a set number of frames, because a frame
        // need not contain a fixed step. The loop ends when the counter moves, so fixed steps have
        // to be advancing when this is called.
        const auto steps = engine_.Clock().FixedStepCount();
        while (engine_.Clock().FixedStepCount() == steps) engine_.Frame(kFrame);
    }
};

struct MotionCase {
    double timeScale;
    float unitsPerSecond;
};

// GoogleTest picks this overload up by argument-dependent lookup and prints the text in failure
// messages in place of the raw bytes of the struct.
void PrintTo(const MotionCase& c, std::ostream* os) { *os << "time scale " << c.timeScale; }

class CarMotion : public AddForceTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(CarMotion, CoversFiftyTimesItsSpeedPerSecondOfGameTime) {
    GameObject* train = Train("Train3", Vec3(0.0f));
    engine_.Clock().SetTimeScale(GetParam().timeScale);
    Run(1.0);  // the smoothed frame time settles on the new scale
    const Vec3 before = CarPosition(train, 0);
    // Run counts unscaled seconds: this one holds two seconds of game time at scale 2 and none at
    // scale 0, which is why the expected distances are 4.3 and 0.
    Run(1.0);
    const Vec3 moved = CarPosition(train, 0) - before;
    EXPECT_NEAR(moved.z, GetParam().unitsPerSecond, 0.005f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    // The cars keep their spacing: every car moves by the same distance.
    EXPECT_NEAR(CarPosition(train, 0).z - CarPosition(train, 2).z, 2.0f * kCarSpacing, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, CarMotion,
                         ::testing::Values(MotionCase{1.0, 2.15f}, MotionCase{2.0, 4.3f}, MotionCase{0.0, 0.0f}),
                         [](const ::testing::TestParamInfo<MotionCase>& i) {
                             // Names within a suite must be unique and the cast drops the
                             // fraction, so an added case of 1.5 would clash with "Scale1".
                             return "Scale" + std::to_string(static_cast<int>(i.param.timeScale));
                         });

TEST_F(AddForceTest, RedSignalHaltsTheWholeTrainAndGreenReleasesItAtTheNextStep) {
    Level(1);
    game::SignalManagerPaperTrain* signal = Signal(3.0f, 5.0f, true);
    GameObject* train = Train("Train3", Vec3(0.0f));
    auto* source = Car(train, 0)->GetGameObject().GetComponent<engine::AudioSource>();
    ASSERT_TRUE(RunUntil([&] { return !Car(train, 0)->TrainStart; }, 5.0));
    EXPECT_TRUE(AllHalted(train, 3));
    EXPECT_EQ(source->Clip(), brakeClip_) << "the engine brakes with its sound on entering a red signal";
    const float stoppedAt = CarPosition(train, 0).z;
    // A car's position is its middle, with half a unit to its nose. Halting at the first touch of
    // a volume that begins at 3 therefore leaves it between 2.5 and 3.
    EXPECT_GT(stoppedAt, 3.0f - 0.5f);
    EXPECT_LT(stoppedAt, 3.0f);
    Run(2.0);
    EXPECT_NEAR(CarPosition(train, 0).z, stoppedAt, 1e-4f) << "the train waits while the engine is in the red volume";
    EXPECT_NEAR(CarPosition(train, 2).z, stoppedAt - 2.0f * kCarSpacing, 1e-4f);
    // Together with the two seconds above this makes 6.5 s since the brake, just past the 6 s
    // after which the engine loop returns.
    Run(4.5);
    EXPECT_EQ(source->Clip(), engineClip_) << "the engine loop is back 6 s after the brake, the train still waiting";

    // SignalOff is true for red and a tap flips it. The cars are checked after the next fixed
    // step, not straight after the tap.
    signal->OnTapped();
    EXPECT_FALSE(signal->SignalOff);
    NextPhysicsStep();
    EXPECT_TRUE(AllRunning(train, 3));
    Run(0.5);
    // Half a second at 2.15 units per second is about 1.07 units, so a margin of 0.5 proves the
    // last car moves without depending on the exact step at which it started.
    EXPECT_GT(CarPosition(train, 2).z, stoppedAt - 2.0f * kCarSpacing + 0.5f);
}

TEST_F(AddForceTest, SignalTurningRedUnderARearCarDoesNotHaltTheTrain) {
    Level(1);
    game::SignalManagerPaperTrain* signal = Signal(2.0f, 3.0f, false);
    GameObject* train = Train("Train3", Vec3(0.0f));
    // The engine is past the volume, the last car inside it.
    ASSERT_TRUE(RunUntil([&] { return CarPosition(train, 2).z > 2.2f; }, 10.0));
    // Guards the setup: the engine's tail, half a unit behind its position, must be clear of the
    // volume ending at 3. Otherwise the engine itself could meet the red signal and the test would
    // say nothing about rear cars.
    ASSERT_GT(CarPosition(train, 0).z - 0.5f, 3.0f);
    signal->OnTapped();
    ASSERT_TRUE(signal->SignalOff);
    const float before = CarPosition(train, 0).z;
    Run(1.0);
    EXPECT_TRUE(AllRunning(train, 3));
    // A train that was never held covers the full 2.15 units in the second, so even a brief halt
    // would show.
    EXPECT_NEAR(CarPosition(train, 0).z - before, 2.15f, 0.01f);
}

TEST_F(AddForceTest, OnlyTheEngineCrashesIntoAnotherTrainsBody) {
    Level(1);
    GameObject* other = Train("Train2", Vec3(30.0f, 0.0f, 0.0f));
    // The other train stands 30 units to the side, so the two do not meet by themselves. Its body
    // collider is fetched to be handed to the trigger handlers directly.
    engine::Collider* body = other->GetTransform().GetChild(1)->Find("TrainBody")->GetGameObject().GetComponent<engine::BoxCollider>();
    GameObject* train = Train("Train3", Vec3(0.0f));
    Frames(2);
    // The rear cars go first because Traincrash is a static flag shared by all cars. Once the
    // engine has set it, a rear car's wrong crash could no longer be told apart.
    Car(train, 2)->OnTriggerEnter(*body);
    Car(train, 1)->OnTriggerEnter(*body);
    EXPECT_FALSE(AddForce::Traincrash) << "a rear car touching a train body is nothing";
    Car(train, 0)->OnTriggerEnter(*body);
    EXPECT_TRUE(AddForce::Traincrash);
    EXPECT_EQ(Blasts(), 1);
}

TEST_F(AddForceTest, AnObstacleStopsTheBoardWithOneExplosionForEightTenthsOfASecond) {
    Level(1);
    GameObject* train = Train("Train3", Vec3(0.0f));
    // This train is 20 units away from the obstacle and hits nothing, so its standing still shows
    // that the crash flag stops other trains as well.
    GameObject* far = Train("Train2", Vec3(20.0f, 0.0f, 0.0f));
    Obstacle(4.0f);
    ASSERT_TRUE(RunUntil([] { return AddForce::Traincrash; }, 5.0));
    EXPECT_EQ(Car(train, 0)->Speed, 0.0f);
    EXPECT_EQ(Store("minigameCount"), 1) << "the level's fail runs once";
    EXPECT_EQ(Blasts(), 1);
    const float stopped = CarPosition(far, 0).z;
    // The two runs bracket the explosion's 0.8 s: it is still there at 0.7 s and gone at 0.9 s.
    Run(0.7);
    EXPECT_EQ(Blasts(), 1);
    EXPECT_FLOAT_EQ(CarPosition(far, 0).z, stopped) << "no car of any train moves after a crash";
    Run(0.2);
    EXPECT_EQ(Blasts(), 0);
    EXPECT_EQ(Store("minigameCount"), 1);
}

TEST_F(AddForceTest, AnyCarCrashesOnAnObstacle) {
    Level(1);
    GameObject* train = Train("Train3", Vec3(0.0f));
    GameObject* block = Scene().CreateObject("Block");
    block->SetTag("Obstacle");
    Frames(2);
    engine::Collision hit;
    // The struck object is the one field filled in, so the handler has to recognise the obstacle
    // from it, without contact points or speeds.
    hit.gameObject = block;
    Car(train, 2)->OnCollisionEnter(hit);
    EXPECT_TRUE(AddForce::Traincrash);
    EXPECT_EQ(Car(train, 2)->Speed, 0.0f);
    // Speed belongs to the single car: the one that hit drops to zero while the engine keeps its
    // value. What holds the rest of the train is the shared Traincrash flag.
    EXPECT_EQ(Car(train, 0)->Speed, AddForce::kDefaultSpeed);
    EXPECT_EQ(Blasts(), 1);
}

TEST_F(AddForceTest, TwoTrainsMeetingHeadOnGiveOneExplosionAndOneFail) {
    Level(2);
    Train("Train2", Vec3(0.0f));
    Train("Train2", Vec3(0.0f, 0.0f, 6.0f), true);
    ASSERT_TRUE(RunUntil([] { return AddForce::Traincrash; }, 5.0));
    // Each engine can report the meeting. The extra frame gives the second report time to arrive
    // before explosions and fails are counted.
    Frames(1);
    EXPECT_EQ(Blasts(), 1);
    EXPECT_EQ(Store("minigameCount"), 1);
    // The longer run lets any delayed effect of a second fail come out before crashCount is read.
    Run(3.1);
    EXPECT_EQ(game::LevelManagerPaperTrain::crashCount, 1);
}

TEST_F(AddForceTest, ACrashedBoardStaysStillWhenANewTrainComesUntilTheNextLevelStarts) {
    Level(3);
    GameObject* first = Train("Train2", Vec3(0.0f));
    Frames(2);
    // Called by hand, this crashes the board without an obstacle and sets both static flags,
    // Traincrash and isGameOver.
    Car(first, 1)->CheckTraincrash(Vec3(0.0f));
    ASSERT_TRUE(AddForce::isGameOver);
    // This train is set up on a board that has already crashed. The flags are static, so a car
    // that reset them at its start would set the first train moving again too.
    GameObject* second = Train("Train2", Vec3(10.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(AddForce::Traincrash) << "a new train does not clear the crash";
    EXPECT_TRUE(AddForce::isGameOver);
    const float at = CarPosition(second, 0).z;
    const float firstAt = CarPosition(first, 0).z;
    Run(0.5);
    EXPECT_FLOAT_EQ(CarPosition(second, 0).z, at);
    EXPECT_FLOAT_EQ(CarPosition(first, 0).z, firstAt);
    Car(second, 0)->CheckTraincrash(Vec3(10.0f, 0.0f, 2.0f));
    EXPECT_EQ(Blasts(), 1) << "a second crash on the board is silent";
    // The next level's controller starts its board running.
    Level(3);
    EXPECT_FALSE(AddForce::Traincrash);
    EXPECT_FALSE(AddForce::isGameOver);
}

TEST_F(AddForceTest, ACarAsksTheScreenNeverToSleep) {
    engine::Screen* screen = engine_.GetServices().Get<engine::Screen>();
    ASSERT_NE(screen, nullptr);
    // An ordinary timeout is put in first, so that the check cannot pass on a value the screen had
    // before the train was built.
    screen->sleepTimeout = 30;
    Train("Train2", Vec3(0.0f));
    EXPECT_EQ(screen->sleepTimeout, engine::Screen::kNeverSleep);
}

TEST_F(AddForceTest, AFinishOnALevelThatHasFailedCountsNothing) {
    Level(1);
    Volume("Finish", 2.0f, 3.0f);
    GameObject* train = Train("Train2", Vec3(0.0f));
    Frames(1);
    level_->CheckForLF();
    AddForce::Traincrash = false;  // a car that still moves once the level is lost
    engine::Ref<GameObject> alive(train);
    // With the flag cleared, four seconds at 2.15 units per second are about 8.6 units, past the
    // finish that ends at 3. The zero count thus comes from the failed level and not from a train
    // that stayed short.
    Run(4.0);
    EXPECT_EQ(level_->Train_reached_count, 0);
    EXPECT_FALSE(store_->HasKey("Total_Train_Passed"));
    EXPECT_FALSE(store_->HasKey("RATE_ME")) << "no completion after the failure";
}

TEST_F(AddForceTest, TheLastCarAtTheFinishCountsTheTrainInAndRemovesIt) {
    Level(2);
    Volume("Finish", 6.0f, 7.0f);
    GameObject* train = Train("Train3", Vec3(0.0f));
    // The reference reads null once the train is destroyed, while the raw pointer would dangle.
    // After the second wait, go through alive and not through train.
    engine::Ref<GameObject> alive(train);
    ASSERT_TRUE(RunUntil([&] { return CarPosition(train, 0).z > 7.5f; }, 10.0));
    EXPECT_NE(alive.Get(), nullptr) << "the engine crossing the finish does nothing";
    EXPECT_EQ(level_->Train_reached_count, 0);
    ASSERT_TRUE(RunUntil([&] { return alive.Get() == nullptr; }, 10.0));
    EXPECT_EQ(level_->Train_reached_count, 1);
    // A missing counter is a special case: the first finish stores 2, while an existing counter
    // goes up by one, as from 199 to 200 in FinishCount.
    EXPECT_EQ(Store("Total_Train_Passed"), 2) << "the very first finish leaves 2";
    EXPECT_FALSE(store_->HasKey("ACHV_10"));
}

struct FinishCountCase {
    int passedBefore;
    int achievedBefore;
    int passedAfter;
    int achievedAfter;
    int scoreAfter;
};

void PrintTo(const FinishCountCase& c, std::ostream* os) { *os << "after " << c.passedBefore << " trains home"; }

class FinishCount : public AddForceTest, public ::testing::WithParamInterface<FinishCountCase> {};

TEST_P(FinishCount, TheTwoHundredthFinishEarnsTheAchievementOnce) {
    const FinishCountCase& c = GetParam();
    store_->SetInt("Total_Train_Passed", c.passedBefore);
    store_->SetInt("ACHV_10", c.achievedBefore);
    store_->SetInt("TotalScore", 1000);
    Level(5);
    // The finish lies 50 units ahead, out of reach within two frames, so the single arrival is the
    // trigger call made by hand below for the last car of two.
    GameObject* finish = Volume("Finish", 50.0f, 51.0f);
    GameObject* train = Train("Train2", Vec3(0.0f));
    Frames(2);
    Car(train, 1)->OnTriggerEnter(*finish->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(Store("Total_Train_Passed"), c.passedAfter);
    EXPECT_EQ(Store("ACHV_10"), c.achievedAfter);
    EXPECT_EQ(Store("TotalScore"), c.scoreAfter);
    EXPECT_EQ(level_->Train_reached_count, 1);
}

// As the first finish leaves 2, the two hundredth leaves 201. Going from 199 to 200 therefore
// earns nothing, going from 200 to 201 sets ACHV_10 and adds 250 to the score, and at 202 the flag
// already set prevents a second award.
INSTANTIATE_TEST_SUITE_P(Counts, FinishCount,
                         ::testing::Values(FinishCountCase{199, 0, 200, 0, 1000}, FinishCountCase{200, 0, 201, 1, 1250},
                                           FinishCountCase{201, 1, 202, 1, 1000}),
                         [](const ::testing::TestParamInfo<FinishCountCase>& i) {
                             return "After" + std::to_string(i.param.passedBefore);
                         });

}  // namespace
}  // namespace minigame_test
