// Junctions, signals, the hint layer and the level's other traffic. Physics
// events are delivered by calling the hooks with colliders made for the
// purpose; frames are stepped headless.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "level/AIStartColliderManager.h"
#include "level/AITrainMovement.h"
#include "level/BogiCollision.h"
#include "level/CollisionItemCar.h"
#include "level/GreenSignalEnabler.h"
#include "level/HelpManager.h"
#include "level/LevelManager.h"
#include "level/SignalManager.h"
#include "level/TrackChanger.h"
#include "level/TrainController.h"
#include "level/TurnManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/render/Light.h"
#include "platform/systems/EngineSystems.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Builds small scenes in code, hands game components their trigger, collision or named events, and
// reads back which objects, lights and colliders are on. The base fixture gives each test its own
// engine with an empty Level1; derived ones add builders for hints and trains. Game time passes
// only in RunFrames and RunSeconds, so a check right after a hook sees that hook's effect alone.
// Several objects are made inactive, wired up and only then activated, so that their start-up
// finds its fields filled.
class TrafficFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // The order matters: the process state is reset before any service or object of this test
    // exists, the scene is registered before it is loaded, and the load takes effect here, outside
    // a frame, so Scene() has an active scene to return when the test body begins.
    TrafficFixture() {
        engine::ResetProcessState();
        engine::AddRunServices(engine_);
        engine_.Scenes().Register("Level1", [](engine::Scene&) {});
        engine_.Scenes().LoadScene("Level1");
    }
    engine::Scene& Scene() { return *engine_.Scenes().ActiveScene(); }
    void RunFrames(int frames, double seconds = kFrame) {
        for (int i = 0; i < frames; ++i) engine_.Frame(seconds);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product a hair under a whole
    // number loses none: 0.55 s gives 33 frames.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// A collider on a new object with this tag (the other party of an event).
    engine::Collider& Visitor(const std::string& name, const std::string& tag) {
        GameObject* object = Scene().CreateObject(name);
        object->SetTag(tag);
        return *object->AddComponent<engine::BoxCollider>();
    }

    engine::Engine engine_;
};

// ---- junctions ------------------------------------------------------------

struct JunctionCase {
    const char* name;
    game::turnmode turn;
    const char* visitorTag;
    int choiceAtEntry;
    bool leavesBeforeChoice;
    int choiceInside;  ///< pressed after entering (and leaving, when it leaves)
    bool endsOnBranch;
};

void PrintTo(const JunctionCase& c, std::ostream* os) { *os << c.name; }

class JunctionTest : public TrafficFixture, public ::testing::WithParamInterface<JunctionCase> {};

// Entry choice, optional exit and second choice come in that order, with two frames after each
// choice so that every value of turnVal is held while frames run. For "left pressed while inside"
// it goes 0, -1, 0: the branch opens during the second pair of frames and must still be open after
// the third.
TEST_P(JunctionTest, SwitchesOnlyForAMatchingChoiceWhileTheEngineIsInside) {
    const JunctionCase c = GetParam();
    // A stand-in for the level's driver controls: only turnVal is read.
    GameObject* controlsObject = Scene().CreateObject("Controls");
    // Kept inactive because the controller has none of its widgets here; its own start-up is not
    // wanted, and the shared instance is set by hand below instead.
    controlsObject->SetActive(false);
    auto* controls = controlsObject->AddComponent<game::TrainController>();
    game::TrainController::instance = controls;

    auto* current = Scene().CreateObject("CurrentTrack")->AddComponent<engine::BoxCollider>();
    auto* branch = Scene().CreateObject("NewTrack")->AddComponent<engine::BoxCollider>();
    GameObject* junction = Scene().CreateObject("Junction");
    // Inactive while the two components get their tracks, turn and changer, since activation is
    // what puts the tracks in their starting state: the checks after it run before any frame.
    junction->SetActive(false);
    auto* changer = junction->AddComponent<game::TrackChanger>();
    changer->CurrentTrack = current;
    changer->NewTrack = branch;
    auto* turn = junction->AddComponent<game::TurnManager>();
    turn->_turn = c.turn;
    turn->_trackChanger = changer;
    junction->SetActive(true);
    ASSERT_TRUE(current->Enabled());
    ASSERT_FALSE(branch->Enabled());

    engine::Collider& visitor = Visitor("Visitor", c.visitorTag);
    controls->turnVal = c.choiceAtEntry;
    turn->OnTriggerEnter(visitor);
    RunFrames(2);
    if (c.leavesBeforeChoice) turn->OnTriggerExit(visitor);
    controls->turnVal = c.choiceInside;
    RunFrames(2);
    controls->turnVal = 0;  // straight on again: nothing switches back
    RunFrames(2);

    // Exactly one of the two tracks may be enabled at the end, so both are checked: a switch has
    // to close the old track as well as open the new one.
    EXPECT_EQ(branch->Enabled(), c.endsOnBranch) << c.name;
    EXPECT_EQ(current->Enabled(), !c.endsOnBranch) << c.name;
}

// The branch opens only when tag, place and sign (-1 left, 1 right) all fit. The NONE junction is
// tried with both signs, and the coach case has the right sign but the wrong tag. Test names use
// the index because gtest allows no spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Choices, JunctionTest,
    ::testing::Values(JunctionCase{"left chosen at a right junction", game::turnmode::RIGHT, "Engine", -1, false, -1, false},
                      JunctionCase{"left pressed while inside", game::turnmode::LEFT, "Engine", 0, false, -1, true},
                      JunctionCase{"right at a right junction", game::turnmode::RIGHT, "Engine", 1, false, 1, true},
                      JunctionCase{"left pressed after leaving", game::turnmode::LEFT, "Engine", 0, true, -1, false},
                      JunctionCase{"a junction that never diverges", game::turnmode::NONE, "Engine", -1, false, 1, false},
                      JunctionCase{"a coach enters", game::turnmode::LEFT, "TrainBody", -1, false, -1, false}),
    [](const ::testing::TestParamInfo<JunctionCase>& info) { return "Case" + std::to_string(info.index); });

// ---- signals --------------------------------------------------------------

TEST_F(TrafficFixture, SignalShowsRedUntilTheFirstObstaclePassesItsEnabler) {
    GameObject* red = Scene().CreateObject("Red");
    GameObject* green = Scene().CreateObject("Green");
    GameObject* signalObject = Scene().CreateObject("Signal");
    signalObject->SetActive(false);
    auto* signal = signalObject->AddComponent<game::SignalManager>();
    signal->Red = red;
    signal->Green = green;
    signalObject->SetActive(true);
    EXPECT_TRUE(red->ActiveSelf());
    EXPECT_FALSE(green->ActiveSelf());

    auto* enabler = Scene().CreateObject("Enabler")->AddComponent<game::GreenSignalEnabler>();
    enabler->_signal = signal;
    enabler->OnTriggerEnter(Visitor("Car", "Untagged"));
    EXPECT_TRUE(red->ActiveSelf());  // not traffic

    enabler->OnTriggerEnter(Visitor("Train A", "Obstacle"));
    EXPECT_FALSE(red->ActiveSelf());
    EXPECT_TRUE(green->ActiveSelf());
    // A second obstacle must leave green as it is; a signal that toggled on each entry would be
    // back at red here.
    enabler->OnTriggerEnter(Visitor("Train B", "Obstacle"));
    EXPECT_FALSE(red->ActiveSelf());
    EXPECT_TRUE(green->ActiveSelf());
}

// ---- hints ----------------------------------------------------------------

struct Hints {
    game::HelpManager* help = nullptr;
    GameObject* canvas = nullptr;
    GameObject* speed = nullptr;
    GameObject* brake = nullptr;
    GameObject* reverse = nullptr;
};

class HintTest : public TrafficFixture {
protected:
    Hints Make() {
        Hints h;
        GameObject* holder = Scene().CreateObject("Help");
        holder->SetActive(false);
        h.help = holder->AddComponent<game::HelpManager>();
        auto hint = [this](const char* name) {
            GameObject* o = Scene().CreateObject(name);
            o->SetActive(false);
            return o;
        };
        h.canvas = h.help->HelpCanvas = hint("HelpCanvas");
        h.speed = h.help->speed = hint("speed");
        // The throttle hint is the one that starts out shown, since a test watches for it to be
        // hidden. No hint is a child of the canvas here, so the state of one says nothing about
        // another.
        h.speed->SetActive(true);
        h.brake = h.help->brake = hint("brake");
        h.reverse = h.help->reverse = hint("reverse");
        h.help->horn = hint("horn");
        h.help->cam = hint("cam");
        h.help->turn = hint("turn");
        h.help->WarningText = hint("WarningText");
        holder->SetActive(true);
        return h;
    }
};

// Each moment is checked 0.1 s before and after: panel closed at 1.9 s and open at 2.1, throttle
// hint shown at 7.9 and gone at 8.1.
TEST_F(HintTest, PanelAtTwoSecondsThrottleHintGoneAtEight) {
    Hints h = Make();
    EXPECT_EQ(game::HelpManager::instance.Get(), h.help);
    RunSeconds(1.9);
    EXPECT_FALSE(h.canvas->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(h.canvas->ActiveSelf());
    RunSeconds(5.8);
    EXPECT_TRUE(h.speed->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(h.speed->ActiveSelf());
}

// Only 1.0 s of game time has passed when the pause ends, whatever the 10 s of frames; 1.1 s more
// makes 2.1, just beyond the panel's 2 s.
TEST_F(HintTest, APauseHoldsTheHints) {
    Hints h = Make();
    RunSeconds(1.0);
    engine_.Clock().SetTimeScale(0.0);
    RunSeconds(10.0);
    engine_.Clock().SetTimeScale(1.0);
    EXPECT_FALSE(h.canvas->ActiveSelf());
    RunSeconds(1.1);
    EXPECT_TRUE(h.canvas->ActiveSelf());
}

// Shown at 0 s and asked for again at 3.0, the hint is still up at 4.9 and down at 5.1. If the
// second call restarted the five seconds, it would last until 8.0.
TEST_F(HintTest, BrakeHintStaysFiveSecondsFromItsFirstShowing) {
    Hints h = Make();
    h.help->OnBrakeEnable();
    RunSeconds(3.0);
    h.help->OnBrakeEnable();  // passed again: the first hiding still runs
    RunSeconds(1.9);
    EXPECT_TRUE(h.brake->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(h.brake->ActiveSelf());
}

TEST_F(HintTest, ReverseHintStaysAndOperationsAreReachableByName) {
    Hints h = Make();
    EXPECT_EQ(h.help->GetGameObject().SendMessage("OnReverseEnable"), 1);
    RunSeconds(30.0);
    EXPECT_TRUE(h.reverse->ActiveSelf());
    EXPECT_TRUE(h.help->Operations()->Has("OnWarningEnable"));
}

// ---- other trains -----------------------------------------------------------

class AiTrainTest : public TrafficFixture {
protected:
    // Call this once per test: waypoints_ keeps growing, so a second train would be given the
    // first one's points ahead of its own. Releasing the train and setting its speed are left to
    // the test.
    game::AITrainMovement* MakeTrain(const Vec3& start, const std::vector<Vec3>& points) {
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* p = Scene().CreateObject("WayPoint" + std::to_string(i));
            p->GetTransform().SetPosition(points[i]);
            waypoints_.push_back(&p->GetTransform());
        }
        GameObject* train = Scene().CreateObject("AITrain");
        train->GetTransform().SetPosition(start);
        auto* movement = train->AddComponent<game::AITrainMovement>();
        movement->_WayPoints = waypoints_;
        return movement;
    }
    std::vector<engine::Transform*> waypoints_;
};

TEST_F(AiTrainTest, StandsUntilReleasedThenStepsWithoutOvershooting) {
    game::AITrainMovement* train = MakeTrain(Vec3(0.0f), {Vec3(0.5f, 0, 0), Vec3(10, 0, 0)});
    RunFrames(1, 0.5);
    EXPECT_EQ(train->GetTransform().Position(), Vec3(0.0f));  // not released

    // Released by its start point, by name, as the player's train does it.
    GameObject* start = Scene().CreateObject("AIStart");
    start->AddComponent<game::AIStartColliderManager>()->_Train = train;
    EXPECT_EQ(start->SendMessage("ReleaseTrain"), 1);
    EXPECT_TRUE(train->_IsStart);
    // The first waypoint is within the radius: it heads for the second at once,
    // 4 units/s × 0.25 s (the longest frame the game advances by) = exactly 1 unit.
    train->_Speed = 4.0f;
    RunFrames(1, 0.25);
    EXPECT_EQ(train->WaypointId(), 1);
    EXPECT_NEAR(train->GetTransform().Position().x, 1.0f, 1e-5f);
}

// At 5 units/s, 0.4 s covers 2 of the 3 units to the first waypoint, so the pause catches the
// train under way. The whole route is 7 units and the last 5 s allow 25, so an overrun would show.
TEST_F(AiTrainTest, StopsOnTheLastWaypointAndFreezesAtTimeScaleZero) {
    game::AITrainMovement* train = MakeTrain(Vec3(0.0f), {Vec3(3, 0, 0), Vec3(3, 0, 4)});
    train->_IsStart = true;
    train->_Speed = 5.0f;
    RunSeconds(0.4);
    engine_.Clock().SetTimeScale(0.0);
    const Vec3 frozen = train->GetTransform().Position();
    RunSeconds(1.0);
    EXPECT_EQ(train->GetTransform().Position(), frozen);
    engine_.Clock().SetTimeScale(1.0);
    RunSeconds(5.0);
    EXPECT_EQ(train->WaypointId(), 1);
    EXPECT_NEAR(glm::distance(train->GetTransform().Position(), Vec3(3, 0, 4)), 0.0f, 1e-4f);
}

// ---- coaches and alarm cars ---------------------------------------------------

TEST_F(TrafficFixture, CoachContactWithAnObstacleFailsTheLevelOnce) {
    Scene().CreateObject("GameManager")->AddComponent<game::GameManager>();
    auto* level = Scene().CreateObject("LevelManager")->AddComponent<game::LevelManager>();
    auto* coach = Scene().CreateObject("Coach")->AddComponent<game::BogiCollision>();
    RunFrames(1);
    game::GameManager* manager = game::GameManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    // Cleared by hand so that a true value later can only come from the coach's contact.
    manager->isGameOver = false;

    engine::Collision touch;
    touch.collider = &Visitor("Platform", "Untagged");
    touch.gameObject = &touch.collider->GetGameObject();
    coach->OnCollisionEnter(touch);
    EXPECT_FALSE(manager->isGameOver);

    touch.collider = &Visitor("Buffer", "Obstacle");
    touch.gameObject = &touch.collider->GetGameObject();
    coach->OnCollisionEnter(touch);
    EXPECT_TRUE(manager->isGameOver);
    EXPECT_TRUE(level->IsInvoking("ShowAds"));  // the failure's ad offer
    // The pending call is removed so that the second contact can be judged: if it failed the level
    // again, ShowAds would be scheduled once more and the last check would see it. No frame runs
    // in between, so the call cannot have gone off by itself.
    level->CancelInvoke("ShowAds");
    coach->OnCollisionEnter(touch);  // a second contact in the same step
    EXPECT_FALSE(level->IsInvoking("ShowAds"));
}

TEST_F(TrafficFixture, AlarmLampsBlinkInAlternationInGameTime) {
    GameObject* car = Scene().CreateObject("AlarmCar");
    car->SetActive(false);
    auto* alarm = car->AddComponent<game::CollisionItemCar>();
    auto* a = Scene().CreateObject("LampA")->AddComponent<engine::Light>();
    auto* b = Scene().CreateObject("LampB")->AddComponent<engine::Light>();
    // One lamp starts on and the other off; toggling both together then keeps them opposite, which
    // is what makes them alternate.
    b->SetEnabled(false);
    alarm->AlarmLights = {a, b};
    alarm->AlarmDelay = 0.5f;
    car->SetActive(true);  // created: the first toggle runs at once
    EXPECT_FALSE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    // 0.55 s is just past one delay of 0.5 and well before the next at 1.0, so exactly one more
    // toggle has run.
    RunSeconds(0.55);
    EXPECT_TRUE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    engine_.Clock().SetTimeScale(0.0);
    RunSeconds(2.0);
    EXPECT_TRUE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
}

}  // namespace
