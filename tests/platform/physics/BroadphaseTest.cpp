// Moving bodies meet what lies in their way however fast they go, turn or
// start, although the world looks for their new neighbours only once they leave
// the room it keeps ahead of them; pairs that are passed over while apart are
// taken up again when their objects come back together.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PlaneCollider.h"

namespace physics_test {
namespace {

enum class Shape { Box, Blocks, Wheel };
enum class Motion {
    HeadOn,      ///< fired at the wall from far away
    Turning,     ///< running along the wall's face, then turned into it
    FromRest,    ///< pushed into it from a standstill
    Kinematic,   ///< a kinematic body moved by code
};

struct MeetCase {
    const char* name;
    Shape shape;
    Motion motion;
    float speed;  ///< m/s
};

void PrintTo(const MeetCase& c, std::ostream* os) { *os << c.name; }

/// Gives `g` a collider of `shape`, about 0.4 m across and ending 0.2 m ahead (+x) of its centre.
void AddShape(GameObject& g, Shape shape) {
    switch (shape) {
        case Shape::Box:
            g.AddComponent<BoxCollider>()->SetSize(Vec3(0.4f));
            break;
        case Shape::Blocks: {
            auto* blocks = g.AddComponent<CompoundBoxCollider>();
            blocks->AddBox(Vec3(0.0f, 0.0f, -0.3f), Vec3(0.4f));
            blocks->AddBox(Vec3(0.0f, 0.0f, 0.3f), Vec3(0.4f));
            break;
        }
        case Shape::Wheel: {
            auto* cyl = g.AddComponent<CylinderCollider>();
            cyl->SetDirection(2);  // its round side faces the wall
            cyl->SetRadius(0.2f);
            cyl->SetHeight(0.2f);
            break;
        }
    }
}

class MeetTest : public PhysicsFixture, public ::testing::WithParamInterface<MeetCase> {};

// A wall across +x whose face lies at x = 20 (a body running along +z
// passes in front of it until it is turned). The body ends against the face,
// neither short of it nor through it.
TEST_P(MeetTest, AMovingBodyStopsAtTheWallInItsWay) {
    const MeetCase& c = GetParam();
    World().SetGravity(Vec3(0.0f));
    GameObject* wall = Create("Wall", Vec3(20.5f, 0.0f, 0.0f));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f, 4.0f, 400.0f));
    auto* wallLog = wall->AddComponent<EventLog>();
    GameObject* target = nullptr;  // what the kinematic body pushes into the wall
    // Fired from two seconds' run away (arriving 0.3 m into the face at the step it
    // gets there, the wall being too thin for 40 m/s when it arrives half through);
    // turned from 1.8 m in front of the face; pushed from 5 m.
    const float startX = c.motion == Motion::HeadOn    ? 20.1f - 2.0f * c.speed
                         : c.motion == Motion::Turning ? 18.0f
                         : c.motion == Motion::FromRest ? 15.0f
                                                        : 0.0f;
    GameObject* g = Create("Mover", Vec3(startX, 0.0f, -150.0f));
    AddShape(*g, c.shape);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMaxAngularVelocity(0.0f);  // slides, never turns
    switch (c.motion) {
        case Motion::HeadOn:
            rb->SetVelocity(Vec3(c.speed, 0.0f, 0.0f));
            break;
        case Motion::Turning:
            rb->SetVelocity(Vec3(0.0f, 0.0f, c.speed));
            break;
        case Motion::FromRest:
            g->AddComponent<Pusher>(Vec3(c.speed * rb->Mass(), 0.0f, 0.0f));  // c.speed read as m/s²
            break;
        case Motion::Kinematic: {
            rb->SetIsKinematic(true);
            target = Create("Crate", Vec3(17.0f, 0.0f, -150.0f));
            target->AddComponent<BoxCollider>()->SetSize(Vec3(0.4f));
            target->AddComponent<Rigidbody>();
            break;
        }
    }
    if (c.motion == Motion::Turning) {
        Simulate(3.0);  // along the wall's face, 1.8 m in front of it, over 3 s of its length
        ASSERT_TRUE(wallLog->lines.empty());
        rb->SetVelocity(Vec3(c.speed, 0.0f, 0.0f));
    }
    if (c.motion == Motion::Kinematic) {
        // Moved by code along +x until it stands 2 m short of the wall.
        const float dx = c.speed * FrameClock::kFixedDeltaTime;
        for (float x = startX; x < 18.0f; x += dx) {
            rb->MovePosition(Vec3(std::min(x + dx, 18.0f), 0.0f, -150.0f));
            Steps(1);
        }
        Simulate(1.0);
        // The crate it ran into was knocked on into the wall.
        EXPECT_GT(target->GetTransform().Position().x, 18.5f);
        EXPECT_LT(target->GetTransform().Position().x, 19.85f);
        return;
    }
    // Its front never gets into the wall by more than a step's run, and it ends at
    // the face (a hard hit may leave it a little way off).
    float deepest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        deepest = std::max(deepest, g->GetTransform().Position().x + 0.2f);
    }
    EXPECT_GE(wallLog->Count("CollisionEnter:Mover"), 1);
    EXPECT_LT(deepest, 20.0f + c.speed * FrameClock::kFixedDeltaTime + 0.05f);
    const float front = g->GetTransform().Position().x + 0.2f;
    EXPECT_GT(front, 19.0f);
    EXPECT_LT(front, 20.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, MeetTest,
    ::testing::Values(MeetCase{"BoxHeadOnAt40", Shape::Box, Motion::HeadOn, 40.0f},
                      MeetCase{"BlocksHeadOnAt40", Shape::Blocks, Motion::HeadOn, 40.0f},
                      MeetCase{"WheelHeadOnAt40", Shape::Wheel, Motion::HeadOn, 40.0f},
                      MeetCase{"BoxHeadOnAt5", Shape::Box, Motion::HeadOn, 5.0f},
                      MeetCase{"BoxTurnedAt30", Shape::Box, Motion::Turning, 30.0f},
                      MeetCase{"BlocksTurnedAt30", Shape::Blocks, Motion::Turning, 30.0f},
                      MeetCase{"WheelFromRest", Shape::Wheel, Motion::FromRest, 20.0f},
                      MeetCase{"BlocksFromRest", Shape::Blocks, Motion::FromRest, 20.0f},
                      MeetCase{"KinematicBoxAt30", Shape::Box, Motion::Kinematic, 30.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A body resting on the ground, lifted clear of it and let fall, ends its
// contact when lifted and begins it again when it lands, and stands at its
// height again: nothing it kept from before, and nothing passed over while it
// was clear, holds it or lets it through. The same for a body against a wall.
TEST_F(PhysicsFixture, PartedPairsEndTheirContactsAndMeetAgain) {
    GameObject* ground = Create("Ground");
    ground->AddComponent<PlaneCollider>();
    for (Shape shape : {Shape::Box, Shape::Blocks}) {
        GameObject* g = Create(shape == Shape::Box ? "Crate" : "Blocks", Vec3(shape == Shape::Box ? 0.0f : 5.0f, 0.5f, 0.0f));
        AddShape(*g, shape);
        auto* rb = g->AddComponent<Rigidbody>();
        auto* log = g->AddComponent<EventLog>();
        Simulate(1.0);
        ASSERT_EQ(log->Folded(), (std::vector<std::string>{"CollisionEnter:Ground", "CollisionStay:Ground"})) << g->Name();
        rb->SetPosition(g->GetTransform().Position() + Vec3(0.0f, 3.0f, 0.0f));
        rb->SetVelocity(Vec3(0.0f));
        Steps(5);
        EXPECT_EQ(log->lines.back(), "CollisionExit:Ground") << g->Name();
        Simulate(2.0);
        EXPECT_EQ(log->Count("CollisionEnter:Ground"), 2) << g->Name();
        EXPECT_NEAR(g->GetTransform().Position().y, 0.2f, 0.03f) << g->Name();
    }

    World().SetGravity(Vec3(0.0f));
    GameObject* wall = Create("Wall", Vec3(10.5f, 3.0f, 0.0f));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f, 2.0f, 2.0f));
    GameObject* g = Create("Puck", Vec3(9.0f, 3.0f, 0.0f));
    AddShape(*g, Shape::Blocks);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMaxAngularVelocity(0.0f);
    auto* log = g->AddComponent<EventLog>();
    rb->SetVelocity(Vec3(4.0f, 0.0f, 0.0f));
    Simulate(1.0);
    ASSERT_EQ(log->Count("CollisionEnter:Wall"), 1);
    rb->SetVelocity(Vec3(-6.0f, 0.0f, 0.0f));
    Simulate(1.0);
    EXPECT_EQ(log->lines.back(), "CollisionExit:Wall");
    EXPECT_LT(g->GetTransform().Position().x, 5.0f);
    rb->SetVelocity(Vec3(6.0f, 0.0f, 0.0f));
    Simulate(1.5);
    EXPECT_EQ(log->Count("CollisionEnter:Wall"), 2);
    EXPECT_NEAR(g->GetTransform().Position().x + 0.2f, 10.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
