/*
 * Checks which trigger and collision events reach the objects of a touching pair, and in what
 * order. The tests put an EventLog on one or both objects, advance the engine in fixed steps and
 * compare the recorded lines. Folded() checks the order of the phases, while Count() and the raw
 * lines reveal repeats. Several tests read the log straight after disabling, deactivating or
 * destroying something, with no step between, so the exit has to be delivered inside that call.
 * The trigger tests share one cube and one flying ball; the contact tests build their own scenes.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

// The timing used below follows from these sizes. The ball first touches the cube with its centre
// at x = -1.25, after 1.75 m or 0.35 s, and leaves it at x = 1.25, after 4.25 m or 0.85 s.
// Simulate(0.6) therefore stops with the ball at about x = 0, in the middle of the overlap.
class TriggerTest : public PhysicsFixture {
protected:
    /// A 2 m trigger cube at the origin and a small ball flying through it along +x.
    void SetUp() override {
        volume = Create("Volume");
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetSize(Vec3(2.0f));
        box->SetTrigger(true);
        volumeLog = volume->AddComponent<EventLog>();

        ball = Create("Ball", Vec3(-3.0f, 0.0f, 0.0f));
        ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
        body = ball->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
        ballLog = ball->AddComponent<EventLog>();
    }

    // Set anew by SetUp for each test. The objects belong to the engine's scene, so nothing here
    // deletes them.
    GameObject* volume = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* body = nullptr;
    EventLog* volumeLog = nullptr;
    EventLog* ballLog = nullptr;
};

TEST_F(TriggerTest, BodyPassingThroughGetsEnterStayEveryStepThenExitOnBothSides) {
    Simulate(2.0);
    // Folding turns the run of stays into one line. An overlap that broke off and began again
    // midway would show up as an additional exit and enter.
    EXPECT_EQ(volumeLog->Folded(), (Lines{"TriggerEnter:Ball", "TriggerStay:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(ballLog->Folded(), (Lines{"TriggerEnter:Volume", "TriggerStay:Volume", "TriggerExit:Volume"}));
    // Inside for (2 + 2 * 0.25) m at 5 m/s = 0.5 s = 25 steps; one of them is the enter.
    EXPECT_NEAR(volumeLog->Count("TriggerStay:Ball"), 24, 2);
    // From -3 m, 2 s at 5 m/s lead to x = 7.
    EXPECT_NEAR(ball->GetTransform().Position().x, 7.0f, 0.05f);  // a trigger does not stop anything
}

TEST_F(TriggerTest, DeactivatingDuringOverlapEndsItWithExit) {
    Simulate(0.6);  // well inside
    ASSERT_EQ(volumeLog->Count("TriggerEnter:Ball"), 1);
    ball->SetActive(false);
    // No step has run since SetActive, so the exit must have been sent from within it.
    EXPECT_EQ(volumeLog->lines.back(), "TriggerExit:Ball");
    Simulate(1.0);
    // Later steps must not report the same ending a second time.
    EXPECT_EQ(volumeLog->Count("TriggerExit:Ball"), 1);
    EXPECT_EQ(volumeLog->lines.back(), "TriggerExit:Ball");
    // Active again, still inside (frozen while inactive): a fresh enter.
    ball->SetActive(true);
    Steps(1);
    // Had the ball flown on during the inactive second, it would be near x = 5, outside the cube,
    // and no second enter could come.
    EXPECT_EQ(volumeLog->Count("TriggerEnter:Ball"), 2);
}

// Only the ball's log is read once the volume has been destroyed. The exit has to arrive before
// Destroy returns, and the following steps must not repeat it.
TEST_F(TriggerTest, DestroyingTheVolumeDuringOverlapTellsTheBody) {
    Simulate(0.6);
    engine_.Destroy(*volume);
    EXPECT_EQ(ballLog->lines.back(), "TriggerExit:Volume");
    Simulate(0.5);
    EXPECT_EQ(ballLog->Count("TriggerExit:Volume"), 1);
}

TEST_F(TriggerTest, DisabledColliderNeitherTriggersNorIsTriggered) {
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Simulate(2.0);
    EXPECT_TRUE(volumeLog->lines.empty());
    // And a disabled trigger reports nothing.
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    volume->GetComponent<BoxCollider>()->SetEnabled(false);
    // The first run let the ball fly past the cube, so it goes back to its starting point for the
    // second half.
    body->SetPosition(Vec3(-3.0f, 0.0f, 0.0f));
    Simulate(2.0);
    EXPECT_TRUE(volumeLog->lines.empty());
    EXPECT_TRUE(ballLog->lines.empty());
}

// Switching off just the collider, with its object still active, ends the overlap as well, and the
// other side hears of it at once.
TEST_F(TriggerTest, DisablingTheTriggerMidOverlapSendsExit) {
    Simulate(0.6);
    volume->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(ballLog->lines.back(), "TriggerExit:Volume");
}

// The wall spans x = 0.4 to 0.6, well inside the cube, but neither object has a Rigidbody, so the
// pair produces no event. The ball is switched off because its own pass would fill the log.
TEST_F(TriggerTest, StaticGeometryInsideATriggerIsNotReported) {
    GameObject* wall = Create("Wall", Vec3(0.5f, 0.0f, 0.0f));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(0.2f));
    ball->SetActive(false);
    Simulate(0.5);
    EXPECT_TRUE(volumeLog->lines.empty());
}

TEST_F(TriggerTest, NothingHappensAtTimeScaleZero) {
    engine_.Clock().SetTimeScale(0.0);
    // These frames add up to 2 s of real time, enough for the ball to cross the cube if time were
    // running.
    for (int i = 0; i < 120; ++i) engine_.Frame(1.0 / 60.0);
    EXPECT_TRUE(volumeLog->lines.empty());
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, -3.0f);
    engine_.Clock().SetTimeScale(1.0);
    Simulate(2.0);
    EXPECT_EQ(volumeLog->Count("TriggerEnter:Ball"), 1);
}

TEST_F(TriggerTest, CompoundBodyReportsTheChildColliderToBothObjects) {
    // The ball's own sphere is disabled; a child collider carries the body through.
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    // Create sets a world position, so the nose sits 0.5 m ahead of the ball's centre.
    GameObject* child = Create("Nose", Vec3(-2.5f, 0.0f, 0.0f), ball);
    child->AddComponent<BoxCollider>()->SetSize(Vec3(0.3f));
    auto* childLog = child->AddComponent<EventLog>();
    Simulate(2.0);
    // Events carry the name of the object that owns the collider, here the child, and not the name
    // of the body's object.
    EXPECT_EQ(volumeLog->Folded(), (Lines{"TriggerEnter:Nose", "TriggerStay:Nose", "TriggerExit:Nose"}));
    EXPECT_EQ(childLog->Count("TriggerEnter:Volume"), 1);
    EXPECT_EQ(ballLog->Count("TriggerEnter:Volume"), 1);  // the body's object hears it too
    ASSERT_NE(child->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    EXPECT_EQ(child->GetComponent<BoxCollider>()->AttachedRigidbody(), body);
}

// The 61 targets run from x = -3 to x = 3 in steps of 0.1 m, one target per fixed step. That
// equals 5 m/s, the speed of the free ball, and ends well beyond the cube.
TEST_F(TriggerTest, KinematicBodyMovedByCodeTriggersToo) {
    body->SetIsKinematic(true);
    for (int i = 0; i <= 60; ++i) {
        body->MovePosition(Vec3(-3.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_EQ(volumeLog->Folded(), (Lines{"TriggerEnter:Ball", "TriggerStay:Ball", "TriggerExit:Ball"}));
}

/// Hears trigger exits only.
class ExitLog : public Component {
public:
    // Uses the same line format as EventLog, so both can be checked against the same strings.
    void OnTriggerExit(Collider& other) override { lines.push_back("TriggerExit:" + other.GetGameObject().Name()); }
    std::vector<std::string> lines;
};

TEST_F(TriggerTest, AListenerAddedDuringAnOverlapHearsItsStayAndExitButNoEnter) {
    // Nobody on either side hears triggers at first: the overlap is still followed.
    Destroy(volumeLog);
    // With both logs gone, no component hears enter or stay; the ExitLog added next waits for the
    // exit alone. It can hear that exit only if the pair is tracked regardless of who listens.
    Destroy(ballLog);
    auto* exits = volume->AddComponent<ExitLog>();
    Simulate(0.6);  // well inside
    EXPECT_TRUE(exits->lines.empty());
    // Joins about 0.25 s after the overlap began. The enter is past and is not replayed.
    auto* late = volume->AddComponent<EventLog>();
    Simulate(1.4);
    EXPECT_EQ(late->Folded(), (Lines{"TriggerStay:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(exits->lines, (Lines{"TriggerExit:Ball"}));
}

class ContactTest : public PhysicsFixture {};

// The ball touches when its centre is at x = -1: wall face at -0.5 less the radius of 0.5. It has
// 1 m to go, and for a mass of 1 the push of 5 m/s² raises its speed to sqrt(9 + 2 * 5 * 1), about
// 4.36 m/s, which lies between the two speed limits checked below.
TEST_F(ContactTest, TouchingAndPartingGivesBeginStayEnd) {
    GameObject* wall = Create("Wall", Vec3(0.0f));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f, 4.0f, 4.0f));
    auto* wallLog = wall->AddComponent<EventLog>();
    GameObject* ball = Create("Ball", Vec3(-2.0f, 0.0f, 0.0f));
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
    auto* push = ball->AddComponent<Pusher>(Vec3(5.0f, 0.0f, 0.0f));
    auto* ballLog = ball->AddComponent<EventLog>();

    Simulate(1.0);  // reaches the wall after about 0.3 s and stays pressed against it
    EXPECT_EQ(ballLog->Folded(), (Lines{"CollisionEnter:Wall", "CollisionStay:Wall"}));
    EXPECT_EQ(wallLog->Folded(), (Lines{"CollisionEnter:Ball", "CollisionStay:Ball"}));
    EXPECT_LT(ball->GetTransform().Position().x, -0.95f);  // stopped by the wall
    // Seen from the ball, the normal points from the wall towards it, the point on the wall's face.
    EXPECT_NEAR(ballLog->lastCollision.normal.x, -1.0f, 0.01f);
    EXPECT_NEAR(ballLog->lastCollision.point.x, -0.5f, 0.02f);
    // Each side is told about the other one: the wall has no body, so the ball sees null, while
    // the wall sees the ball's body.
    EXPECT_EQ(ballLog->lastCollision.rigidbody, nullptr);
    EXPECT_EQ(wallLog->lastCollision.rigidbody, body);
    // EventLog stores lastCollision on enter and not on stay, so this is the speed at impact and
    // not that of the ball at rest against the wall.
    EXPECT_GT(wallLog->lastCollision.relativeVelocity.x, 3.0f);  // impact speed: 3 m/s plus what the push added
    EXPECT_LT(wallLog->lastCollision.relativeVelocity.x, 4.6f);

    // Without the push the ball leaves at a steady 3 m/s and is about 1.5 m away after 0.5 s.
    push->SetEnabled(false);
    body->SetVelocity(Vec3(-3.0f, 0.0f, 0.0f));
    Simulate(0.5);
    EXPECT_EQ(ballLog->Folded(), (Lines{"CollisionEnter:Wall", "CollisionStay:Wall", "CollisionExit:Wall"}));
    EXPECT_EQ(wallLog->Folded(), (Lines{"CollisionEnter:Ball", "CollisionStay:Ball", "CollisionExit:Ball"}));
}

// The crate drops 0.5 m and then rests. Losing contact for a single step would add an exit and
// another enter to the folded list.
TEST_F(ContactTest, RestingOnTheGroundStaysInContactWithoutFlicker) {
    GameObject* ground = Create("Ground");
    ground->AddComponent<PlaneCollider>();
    GameObject* crate = Create("Crate", Vec3(0.0f, 1.0f, 0.0f));
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    auto* log = crate->AddComponent<EventLog>();
    Simulate(4.0);
    EXPECT_EQ(log->Folded(), (Lines{"CollisionEnter:Ground", "CollisionStay:Ground"}));
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, DeactivatingATouchingObjectEndsTheContact) {
    GameObject* ground = Create("Ground");
    ground->AddComponent<PlaneCollider>();
    // The log sits on the ground because the ground stays active and can hear the crate's exit.
    auto* groundLog = ground->AddComponent<EventLog>();
    GameObject* crate = Create("Crate", Vec3(0.0f, 0.5f, 0.0f));
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Simulate(0.5);
    ASSERT_EQ(groundLog->Count("CollisionEnter:Crate"), 1);
    crate->SetActive(false);
    EXPECT_EQ(groundLog->lines.back(), "CollisionExit:Crate");
    Simulate(0.2);
    EXPECT_EQ(groundLog->lines.back(), "CollisionExit:Crate");
}

TEST_F(ContactTest, DisabledColliderDoesNotCollide) {
    GameObject* ground = Create("Ground");
    auto* plane = ground->AddComponent<PlaneCollider>();
    plane->SetEnabled(false);
    GameObject* crate = Create("Crate", Vec3(0.0f, 0.5f, 0.0f));
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    auto* log = crate->AddComponent<EventLog>();
    Simulate(0.5);
    // Free fall for 0.5 s covers about 1.23 m, which takes the crate from 0.5 to roughly -0.73.
    EXPECT_LT(crate->GetTransform().Position().y, -0.5f);  // fell through
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(ContactTest, HookThatDisablesTheOtherColliderStopsLaterEventsOfThatPair) {
    // A listener that switches the wall off on first touch.
    struct Breaker : Component {
        void OnCollisionEnter(const Collision& c) override { c.collider->SetEnabled(false); }
    };
    GameObject* wall = Create("Wall");
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f, 4.0f, 4.0f));
    auto* wallLog = wall->AddComponent<EventLog>();
    GameObject* ball = Create("Ball", Vec3(-2.0f, 0.0f, 0.0f));
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Breaker>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
    ball->AddComponent<Pusher>(Vec3(5.0f, 0.0f, 0.0f));
    Simulate(1.5);
    // The wall hears the enter, then the exit caused by the breaker, and nothing more.
    EXPECT_EQ(wallLog->lines, (Lines{"CollisionEnter:Ball", "CollisionExit:Ball"}));
    EXPECT_GT(ball->GetTransform().Position().x, 1.0f);  // pushed on through where the wall was
}

}  // namespace
}  // namespace physics_test
