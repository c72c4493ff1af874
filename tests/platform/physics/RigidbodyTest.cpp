/*
 * Runs bodies, joints, colliders and queries through a whole engine and compares what comes out
 * with values worked out by hand. The tests build objects in a fresh scene, set them going through
 * the component calls, advance the engine in whole fixed steps, then read velocities and positions
 * back. A force or torque lasts one step, so a lasting push is given again before each step. The
 * queries are asked without any step in between, so they must see colliders as they stand at the
 * call. The last test makes its own engine, because it has to change scenes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {
namespace {

constexpr double kDt = FrameClock::kFixedDeltaTime;

// Without gravity, a test body's velocity changes only by what the test itself does to it, so the
// expected values stay simple.
class RigidbodyTest : public PhysicsFixture {
protected:
    // The returned pointer is only borrowed, as the object is created in the scene. Boxes left at
    // the default position share the origin, so a test with several must space them or switch the
    // earlier ones off.
    Rigidbody* FloatingBox(const std::string& name, const Vec3& at = Vec3(0.0f)) {
        GameObject* g = Create(name, at);
        g->AddComponent<BoxCollider>();
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    }
};

TEST_F(RigidbodyTest, DragScalesVelocityByTheGameEngineFormulaEveryStep) {
    struct Case {
        float drag;
        int steps;
    };
    for (const Case c : {Case{0.5f, 10}, Case{3.0f, 25}, Case{10.0f, 5}}) {
        Rigidbody* rb = FloatingBox("Box" + std::to_string(c.steps));
        rb->SetDrag(c.drag);
        rb->SetAngularDrag(0.0f);
        rb->SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
        Steps(c.steps);
        // Each step divides the velocity by 1 + drag · kDt, so with drag 0.5 the starting 10 m/s
        // is divided ten times by 1 + 0.5 · kDt. Dividing keeps the result above zero however
        // large the drag. The tolerance is a thousandth of the expected value, so strong and weak
        // drag are checked equally strictly.
        const double expected = 10.0 / std::pow(1.0 + c.drag * kDt, c.steps);
        EXPECT_NEAR(rb->Velocity().x, expected, 1e-3 * expected) << "drag " << c.drag;
        // The next case puts its box at the origin too; left active, this one would collide with
        // it and spoil its velocity.
        rb->GetGameObject().SetActive(false);
    }
}

TEST_F(RigidbodyTest, AngularDragFollowsTheSameFormulaAndDragCanChangeAnyTime) {
    Rigidbody* rb = FloatingBox("Spinner");
    rb->SetAngularDrag(2.0f);
    rb->SetAngularVelocity(Vec3(0.0f, 5.0f, 0.0f));
    Steps(10);
    EXPECT_NEAR(rb->AngularVelocity().y, 5.0 / std::pow(1.0 + 2.0 * kDt, 10), 1e-3);
    rb->SetAngularDrag(0.0f);
    // With the drag back at zero the spin must hold its present value, which shows that the new
    // drag replaced the old one on a body already in motion.
    const float before = rb->AngularVelocity().y;
    Steps(10);
    EXPECT_NEAR(rb->AngularVelocity().y, before, 1e-4);
}

TEST_F(RigidbodyTest, AngularVelocityNeverExceedsTheLimit) {
    Rigidbody* rb = FloatingBox("Wheel");
    rb->SetMaxAngularVelocity(80.0f);
    rb->SetAngularDrag(0.0f);
    float highest = 0.0f;
    // The torque is renewed before each step, and the speed is sampled after each one, so an
    // overshoot in the middle of the run is caught as well as one at the end.
    for (int i = 0; i < 100; ++i) {
        rb->AddTorque(Vec3(5000.0f, 0.0f, 0.0f));
        Steps(1);
        highest = std::max(highest, glm::length(rb->AngularVelocity()));
    }
    EXPECT_LE(highest, 80.0f + 1e-3f);
    // Shows that the torque really drove the body up to its limit; a torque too weak to get there
    // would satisfy the upper bound without testing it.
    EXPECT_GT(highest, 79.0f);
    // A lower limit takes effect in the next step.
    rb->SetMaxAngularVelocity(7.0f);
    // No torque is added and the angular drag is zero, so the drop from about 80 to 7 rad/s can
    // only come from the limit.
    Steps(1);
    EXPECT_LE(glm::length(rb->AngularVelocity()), 7.0f + 1e-4f);
}

TEST_F(RigidbodyTest, ForceActsDuringTheNextStepOnly) {
    Rigidbody* rb = FloatingBox("Box");
    rb->SetMass(4.0f);
    rb->AddForce(Vec3(8.0f, 0.0f, 0.0f));  // 2 m/s² for one step
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 2.0 * kDt, 1e-5);
    // Five more steps without a new force must leave the speed alone: a force that was not cleared
    // would keep adding 2 · kDt per step. This also relies on a new body having practically no
    // linear drag.
    Steps(5);
    EXPECT_NEAR(rb->Velocity().x, 2.0 * kDt, 1e-5);
    // An impulse changes the velocity at once, without a step, and is divided by the mass: 4 / 4
    // kg = 1 m/s.
    rb->AddForce(Vec3(0.0f, 0.0f, 4.0f), ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-5);
    // A velocity change leaves the mass out: the body gains the full 3 m/s although it weighs 4
    // kg.
    rb->AddForce(Vec3(0.0f, 3.0f, 0.0f), ForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().y, 3.0f, 1e-5);
}

TEST_F(RigidbodyTest, RelativeTorqueActsAboutTheBodysOwnAxis) {
    Rigidbody* rb = FloatingBox("Box");
    rb->SetAngularDrag(0.0f);
    rb->SetRotation(QuatAngleAxis(90.0f, Vec3(0, 1, 0)));  // own x now points along world -z
    rb->AddRelativeTorque(Vec3(1.0f, 0.0f, 0.0f));
    Steps(1);
    const Vec3 w = rb->AngularVelocity();
    // Taken in world axes, the torque would have spun the body about x; the spin about -z with
    // none about x shows it was turned with the body.
    EXPECT_LT(w.z, -1e-4f);
    EXPECT_NEAR(w.x, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, GravityAndPoseWriteBack) {
    GameObject* g = Create("Falling", Vec3(0.0f, 10.0f, 0.0f));
    g->AddComponent<SphereCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0.0f);
    Simulate(1.0);
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 0.05f);
    // The closed formula gives 10 - 4.905 = 5.095 m. The tolerance leaves room for the difference
    // between summing a fall step by step and the continuous formula.
    EXPECT_NEAR(g->GetTransform().Position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    // A pose set on the transform by code teleports the body.
    g->GetTransform().SetPosition(Vec3(3.0f, 20.0f, 0.0f));
    // The step matters: read straight after the call, the transform would just return what was
    // set. After it, the position shows that the body took over the new pose instead of writing
    // its old one back.
    Steps(1);
    EXPECT_NEAR(g->GetTransform().Position().x, 3.0f, 1e-4f);
    EXPECT_GT(g->GetTransform().Position().y, 19.0f);
}

TEST_F(RigidbodyTest, KinematicBodyMovesWhereToldAndPushesDynamicBodies) {
    GameObject* pusher = Create("Pusher", Vec3(-2.0f, 0.0f, 0.0f));
    pusher->AddComponent<BoxCollider>();
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    Rigidbody* crate = FloatingBox("Crate", Vec3(0.0f));
    // The targets advance 5 cm per step from -1.95 to -2 + 2.5 = 0.5.
    for (int i = 1; i <= 50; ++i) {
        kin->MovePosition(Vec3(-2.0f + 0.05f * i, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(pusher->GetTransform().Position().x, 0.5f, 1e-4f);
    // Both boxes are 1 m wide, so the pusher's front face ends at x = 1.0 and a crate pushed ahead
    // of it has its centre near 1.5. The bound of 1.2 allows for some overlap, yet is out of reach
    // for a crate that stayed put.
    EXPECT_GT(crate->Position().x, 1.2f);
}

TEST_F(RigidbodyTest, HingeKeepsAWheelOnItsAxleWhileItSpins) {
    Rigidbody* frame = FloatingBox("Frame");
    frame->SetMass(50.0f);
    GameObject* wheel = Create("Wheel", Vec3(1.0f, 0.0f, 0.0f));
    auto* cyl = wheel->AddComponent<CylinderCollider>();
    cyl->SetRadius(0.4f);
    cyl->SetHeight(0.2f);
    cyl->SetDirection(0);
    auto* wrb = wheel->AddComponent<Rigidbody>();
    wrb->SetUseGravity(false);
    auto* hinge = wheel->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(frame);
    for (int i = 0; i < 50; ++i) {
        wrb->AddRelativeTorque(Vec3(20.0f, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_GT(std::fabs(wrb->AngularVelocity().x), 5.0f);
    // The frame floats freely too, so the wheel's place is checked against the frame and not
    // against its starting point in the world.
    EXPECT_NEAR(glm::distance(wheel->GetTransform().Position(), frame->Position()), 1.0f, 0.01f);
    EXPECT_NEAR(wrb->AngularVelocity().y, 0.0f, 0.05f);
}

// A braked hinge holds its wheel still against any torque below its brake's,
// gives way to a larger one, and turns freely again once the brake is off; the
// brake may be set before the joint is made in the world or after.
TEST_F(RigidbodyTest, ABrakedHingeHoldsItsWheelUpToTheBrakesTorque) {
    for (bool brakeFirst : {true, false}) {
        SCOPED_TRACE(brakeFirst ? "braked before the first step" : "braked after");
        // Both rounds share one scene, so the second frame stands 10 m away from the first
        // assembly.
        Rigidbody* frame = FloatingBox(brakeFirst ? "FrameA" : "FrameB", Vec3(brakeFirst ? 0.0f : 10.0f, 0.0f, 0.0f));
        frame->SetMass(500.0f);
        frame->GetGameObject().AddComponent<FixedJoint>();  // the frame stands still in the world
        GameObject* wheel = Create("Wheel", frame->Position() + Vec3(1.0f, 0.0f, 0.0f));
        auto* cyl = wheel->AddComponent<CylinderCollider>();
        cyl->SetRadius(0.4f);
        cyl->SetHeight(0.2f);
        cyl->SetDirection(0);
        auto* wrb = wheel->AddComponent<Rigidbody>();
        wrb->SetUseGravity(false);
        wrb->SetMass(40.0f);
        auto* hinge = wheel->AddComponent<HingeJoint>();
        hinge->SetConnectedBody(frame);
        if (brakeFirst) hinge->SetBrakeTorque(500.0f);
        // One step gets the joint made in the world, so that the brake set below reaches an
        // existing joint, while the other round sets it beforehand.
        Steps(1);
        if (!brakeFirst) hinge->SetBrakeTorque(500.0f);
        // Renews the torque for each step and returns the final speed about the axle. The wheel
        // keeps its motion between calls, so each call starts from where the last one ended.
        const auto spin = [&](float torque, int steps) {
            for (int i = 0; i < steps; ++i) {
                wrb->AddRelativeTorque(Vec3(torque, 0.0f, 0.0f));
                Steps(1);
            }
            return std::fabs(wrb->AngularVelocity().x);
        };
        EXPECT_LT(spin(300.0f, 50), 0.05f) << "a braked wheel turned under less than its brake's torque";
        EXPECT_GT(spin(2000.0f, 25), 5.0f) << "the brake held more than its torque";
        hinge->SetBrakeTorque(0.0f);
        // The 2000 run left the wheel turning faster than 5 rad/s; unless it is stopped first, the
        // next check would pass even if the wheel were no longer driven.
        wrb->SetAngularVelocity(Vec3(0.0f));
        EXPECT_GT(spin(300.0f, 50), 5.0f) << "a released wheel did not turn";
        EXPECT_EQ(hinge->BrakeTorque(), 0.0f);
    }
}

TEST_F(RigidbodyTest, BallJointHoldsTwoBodiesTogether) {
    Rigidbody* a = FloatingBox("A", Vec3(0.0f));
    Rigidbody* b = FloatingBox("B", Vec3(0.0f, 0.0f, -1.5f));
    auto* ball = b->GetGameObject().AddComponent<BallJoint>();
    ball->SetConnectedBody(a);
    // The anchor is in b's own space: 0.75 m ahead of z = -1.5 is z = -0.75, midway between the
    // two centres.
    ball->SetAnchor(Vec3(0.0f, 0.0f, 0.75f));
    a->SetVelocity(Vec3(0.0f, 0.0f, 4.0f));
    Simulate(1.0);
    EXPECT_NEAR(glm::distance(a->Position(), b->Position()), 1.5f, 0.02f);
    // Sharing a's 4 m/s between equal masses gives about 2 m/s, which takes b from -1.5 to about
    // 0.5 in one second.
    EXPECT_GT(b->Position().z, 0.3f);  // dragged along (momentum shared: about 2 m/s)
}

TEST_F(RigidbodyTest, FixedJointToTheWorldHoldsABodyUp) {
    GameObject* g = Create("Lamp", Vec3(0.0f, 5.0f, 0.0f));
    g->AddComponent<SphereCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    // No connected body is set, so the joint ties the lamp to the world. Gravity stays on, and
    // without the joint the lamp would fall about 4.9 m in the second.
    g->AddComponent<FixedJoint>();
    Simulate(1.0);
    EXPECT_NEAR(rb->Position().y, 5.0f, 0.01f);
}

TEST_F(RigidbodyTest, EveryColliderKindCollidesWithTheGround) {
    Create("Ground")->AddComponent<PlaneCollider>();
    struct Kind {
        const char* name;
        float restHeight;
    };
    GameObject* box = Create("Box", Vec3(0.0f, 2.0f, 0.0f));
    box->AddComponent<BoxCollider>();
    GameObject* sphere = Create("Sphere", Vec3(3.0f, 2.0f, 0.0f));
    sphere->AddComponent<SphereCollider>();
    GameObject* capsule = Create("Capsule", Vec3(6.0f, 2.0f, 0.0f));
    capsule->AddComponent<CapsuleCollider>()->SetDirection(0);  // lying: rests on its radius
    GameObject* cylinder = Create("Cylinder", Vec3(9.0f, 2.0f, 0.0f));
    cylinder->AddComponent<CylinderCollider>();  // upright, 1 m tall
    GameObject* compound = Create("Blocks", Vec3(12.0f, 2.0f, 0.0f));
    auto* blocks = compound->AddComponent<CompoundBoxCollider>();
    blocks->AddBox(Vec3(-1.0f, 0.0f, 0.0f), Vec3(1.0f));
    blocks->AddBox(Vec3(1.0f, 0.0f, 0.0f), Vec3(1.0f));
    for (GameObject* g : {box, sphere, capsule, cylinder, compound}) g->AddComponent<Rigidbody>();
    Simulate(3.0);
    for (GameObject* g : {box, sphere, capsule, cylinder, compound}) {
        // Each shape reaches 0.5 m below its centre in the pose it was given, so one height fits
        // all five. Starting 1.5 m above it, they have to fall and be caught by the plane.
        EXPECT_NEAR(g->GetTransform().Position().y, 0.5f, 0.04f) << g->Name();
    }
}

TEST_F(RigidbodyTest, EachColliderOfABodyKeepsItsOwnFriction) {
    Create("Ground")->AddComponent<PlaneCollider>()->SetFriction(1.0f);
    GameObject* sled = Create("Sled", Vec3(0.0f, 0.25f, 0.0f));
    // If the whole body took the friction of its first collider, it would get 1.0 from this box
    // and brake, failing the sliding check below. The box spans heights 0.75 to 1.75 m, well clear
    // of the ground.
    GameObject* top = Create("Top", Vec3(0.0f, 1.25f, 0.0f), sled);  // the body's first collider, not touching
    top->AddComponent<BoxCollider>()->SetFriction(1.0f);
    GameObject* runner = Create("Runner", Vec3(0.0f, 0.25f, 0.0f), sled);
    auto* box = runner->AddComponent<BoxCollider>();
    box->SetSize(Vec3(1.0f, 0.5f, 1.0f));
    box->SetFriction(0.0f);
    auto* rb = sled->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0.0f);
    Simulate(0.5);  // settle
    rb->SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
    Simulate(1.0);
    EXPECT_GT(rb->Velocity().x, 2.9f);  // slides on its frictionless runner
    box->SetFriction(1.0f);
    // With friction 1 on both surfaces the sled slows by about 9.81 m/s², so its 3 m/s are gone in
    // roughly 0.3 s. The change has to reach a collider already in use.
    Simulate(1.0);
    EXPECT_LT(std::fabs(rb->Velocity().x), 0.1f);  // and stops once the runner grips
}

TEST_F(RigidbodyTest, MeshColliderIsSolidGround) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)};
    // Both triangles are wound so that their normals point up. They share the diagonal from corner
    // 0 to corner 2, which runs through the origin, so the ball lands right on the seam.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    Create("Floor")->AddComponent<MeshCollider>()->SetMesh(mesh);
    GameObject* ball = Create("Ball", Vec3(0.0f, 2.0f, 0.0f));
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    Simulate(2.0);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
}

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RaycastFindsTheNearestColliderEvenInsideABody) {
    GameObject* car = Create("Car", Vec3(0.0f, 0.0f, 10.0f));
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* front = Create("Front", Vec3(0.0f, 0.0f, 8.0f), car);
    front->AddComponent<BoxCollider>();
    GameObject* back = Create("Back", Vec3(0.0f, 0.0f, 12.0f), car);
    back->AddComponent<BoxCollider>();
    GameObject* sensor = Create("Sensor", Vec3(0.0f, 0.0f, 4.0f));
    auto* s = sensor->AddComponent<BoxCollider>();
    s->SetTrigger(true);

    // The direction has length 2 on purpose: the distance must still come back in metres, 8 - 0.5
    // = 7.5 to the near face. The sensor at z = 4 lies in the way but is a trigger, which is
    // skipped unless asked for.
    auto hit = Physics::Raycast(GetScene(), Vec3(0.0f), Vec3(0.0f, 0.0f, 2.0f), 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, front->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    auto withTriggers = Physics::Raycast(GetScene(), Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 100.0f, true);
    ASSERT_TRUE(withTriggers.has_value());
    EXPECT_EQ(withTriggers->collider, s);

    // Five metres end short of the front box at 7.5; the ray does cross the sensor, which must not
    // count here.
    EXPECT_FALSE(Physics::Raycast(GetScene(), Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 5.0f).has_value());
    EXPECT_FALSE(Physics::Raycast(GetScene(), Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 100.0f).has_value());
    // With the front box inactive, the ray must reach the back one on the very next call, without
    // a step.
    front->SetActive(false);
    hit = Physics::Raycast(GetScene(), Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, back->GetComponent<BoxCollider>());
}

TEST_F(QueryTest, OverlapFindsCollidersInAVolume) {
    Create("Near", Vec3(1.0f, 0.0f, 0.0f))->AddComponent<SphereCollider>();
    Create("Far", Vec3(10.0f, 0.0f, 0.0f))->AddComponent<SphereCollider>();
    auto* sensor = Create("Sensor", Vec3(-1.0f, 0.0f, 0.0f))->AddComponent<BoxCollider>();
    sensor->SetTrigger(true);
    // The near sphere spans x from 0.5 to 1.5 and so reaches into the 1 m query sphere. The sensor
    // does the same on the other side but is left out until triggers are asked for.
    std::vector<Collider*> found = Physics::OverlapSphere(GetScene(), Vec3(0.0f), 1.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetGameObject().Name(), "Near");
    EXPECT_EQ(Physics::OverlapSphere(GetScene(), Vec3(0.0f), 1.0f, true).size(), 2u);
    // The query box lies wholly inside the far sphere, so being contained counts as overlap even
    // where no surfaces cross.
    EXPECT_EQ(Physics::OverlapBox(GetScene(), Vec3(10.0f, 0.0f, 0.0f), Vec3(0.2f)).size(), 1u);
    EXPECT_TRUE(Physics::OverlapBox(GetScene(), Vec3(5.0f, 0.0f, 0.0f), Vec3(1.0f)).empty());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST(PhysicsAcrossScenes, BodyKeptAcrossASceneLoadGoesOnInThePersistentWorld) {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    engine.Scenes().Register("A", [](Scene& s) {
        GameObject* ball = s.CreateObject("Ball");
        ball->GetTransform().SetPosition(Vec3(0.0f, 10.0f, 0.0f));
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
    });
    engine.Scenes().Register("B", [](Scene&) {});
    engine.Scenes().LoadScene("A");
    engine.Frame(FrameClock::kFixedDeltaTime);
    GameObject* ball = engine.Scenes().Find("Ball");
    ASSERT_NE(ball, nullptr);
    // Has to come before the load of B, which would otherwise take the ball away with scene A and
    // leave the pointer used below dangling.
    engine.DontDestroyOnLoad(*ball);
    engine.Scenes().LoadScene("B");
    engine.Frame(FrameClock::kFixedDeltaTime);
    const float y = ball->GetTransform().Position().y;
    for (int i = 0; i < 10; ++i) engine.Frame(FrameClock::kFixedDeltaTime);
    EXPECT_LT(ball->GetTransform().Position().y, y - 0.2f);  // still falling (0.27 m in these 10 steps)
    // Exactly one body: the ball was neither lost in the move nor added twice.
    EXPECT_EQ(PhysicsWorld::Of(engine.Scenes().PersistentScene()).BodyCount(), 1u);
}

}  // namespace
}  // namespace physics_test
