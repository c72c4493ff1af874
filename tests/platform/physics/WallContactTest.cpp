// Bodies sliding along walls and decks made of static boxes laid end to end:
// the seams between boxes are not felt, the open ends are.

#include <cmath>
#include <optional>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kChord = 2.0f;

/// A wall of boxes 0.1 m thick and 0.5 m high along a line of 2 m chords that
/// turns `turnDegrees` to the left at each chord's end; each box is 5 cm longer
/// than its chord, so neighbours overlap. The wall's inner face (towards +x at
/// the start) lies at x = 0.7.
void LayWall(Scene& scene, int chords, float turnDegrees) {
    Vec3 at(0.0f);
    float heading = 0.0f;  // radians, from +z towards −x (a left turn)
    for (int i = 0; i < chords; ++i) {
        const Vec3 forward(-std::sin(heading), 0.0f, std::cos(heading));
        const Vec3 right(std::cos(heading), 0.0f, std::sin(heading));
        GameObject* g = scene.CreateObject("Wall");
        g->GetTransform().SetPositionAndRotation(at + forward * (0.5f * kChord) + right * 0.75f + Vec3(0.0f, 0.25f, 0.0f),
                                                 glm::angleAxis(-heading, Vec3(0.0f, 1.0f, 0.0f)));
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(Vec3(0.1f, 0.5f, kChord + 0.05f));
        box->SetFriction(0.0f);
        at += forward * kChord;
        heading += glm::radians(turnDegrees);
    }
}

/// A wheel's shape: a cylinder about the object's x axis.
CylinderCollider* AddWheel(GameObject& g, float radius, float width) {
    auto* cyl = g.AddComponent<CylinderCollider>();
    cyl->SetDirection(0);
    cyl->SetRadius(radius);
    cyl->SetHeight(width);
    return cyl;
}

/// Pushes its body towards the wall with `push` m/s² and keeps it square to
/// the wall, as a train's body holds its wheels: along +z on a straight, along
/// the curve round `centre` on a curve.
class WallHugger : public Component {
public:
    WallHugger(float push, std::optional<Vec3> centre) : push_(push), centre_(centre) {}
    void FixedUpdate() override {
        auto* rb = GetGameObject().GetComponent<Rigidbody>();
        Vec3 outward(1.0f, 0.0f, 0.0f);
        if (centre_) {
            const Vec3 r = GetTransform().Position() - *centre_;
            outward = glm::normalize(Vec3(r.x, 0.0f, r.z));
        }
        rb->AddForce(outward * push_ * rb->Mass());
        const Vec3 forward(-outward.z, 0.0f, outward.x);
        rb->SetRotation(glm::angleAxis(std::atan2(forward.x, forward.z), Vec3(0.0f, 1.0f, 0.0f)));
    }

private:
    float push_;
    std::optional<Vec3> centre_;
};

enum class Slider { Wheel, Shoe };

struct WallCase {
    const char* name;
    Slider slider;
    float turnDegrees;
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class WallSlideTest : public PhysicsFixture, public ::testing::WithParamInterface<WallCase> {};

// A wheel (cylinder on its side) or a guide shoe (box) pressed into a wall of
// boxes with 2 g keeps its speed along the frictionless wall, on a straight and
// in a curve of 60 m radius: it never catches on the end of the next box.
TEST_P(WallSlideTest, KeepsItsSpeedAlongAWallOfBoxes) {
    const WallCase& c = GetParam();
    World().SetGravity(Vec3(0.0f));
    LayWall(GetScene(), 40, c.turnDegrees);
    GameObject* g = Create("Slider", Vec3(0.55f, 0.25f, 3.0f));
    if (c.slider == Slider::Wheel) {
        AddWheel(*g, 0.4f, 0.2f)->SetFriction(0.0f);
    } else {
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(Vec3(0.2f, 0.3f, 0.4f));
        box->SetFriction(0.0f);
    }
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(40.0f);
    rb->SetMaxAngularVelocity(0.0f);  // slides, never turns
    // The chords' middles lie `apothem` from the curve's centre.
    const float half = 0.5f * glm::radians(c.turnDegrees);
    const float apothem = half > 0.0f ? 0.5f * kChord / std::tan(half) : 0.0f;
    const std::optional<Vec3> centre =
        half > 0.0f ? std::optional<Vec3>(Vec3(-apothem, 0.0f, 0.5f * kChord)) : std::nullopt;
    g->AddComponent<WallHugger>(20.0f, centre);
    Steps(1);
    rb->SetVelocity(Vec3(0.0f, 0.0f, 12.0f));
    float slowest = 12.0f;
    float deepest = 0.0f;
    for (int i = 0; i < 230; ++i) {  // 55 m
        Steps(1);
        slowest = std::min(slowest, glm::length(rb->Velocity()));
        // Distance of the slider's outer face beyond the wall's inner face.
        const Vec3 p = g->GetTransform().Position();
        const float fromLine = centre ? glm::length(Vec3(p.x, 0.0f, p.z) - *centre) - apothem : p.x;
        deepest = std::max(deepest, fromLine + 0.1f - 0.7f);


    }
    EXPECT_GT(slowest, 11.0f) << c.name;
    EXPECT_LT(deepest, 0.03f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Walls, WallSlideTest,
                         ::testing::Values(WallCase{"wheel, straight", Slider::Wheel, 0.0f},
                                           WallCase{"wheel, curve", Slider::Wheel, 1.9f},
                                           WallCase{"shoe, straight", Slider::Shoe, 0.0f},
                                           WallCase{"shoe, curve", Slider::Shoe, 1.9f}),
                         [](const auto& info) { return std::string(info.param.slider == Slider::Wheel ? "Wheel" : "Shoe") +
                                                       (info.param.turnDegrees > 0.0f ? "Curve" : "Straight"); });

// The open end of the last box of a run stops a body that runs into it.
TEST_F(PhysicsFixture, TheOpenEndOfAWallStopsABodyRunningIntoIt) {
    World().SetGravity(Vec3(0.0f));
    // A wheel and a box coming from beyond the far end, along a wall of three boxes each.
    for (bool wheel : {true, false}) {
        const float x = wheel ? 0.0f : 2.0f;
        for (int i = 0; i < 3; ++i) {
            GameObject* g = Create("Wall", Vec3(x, 0.25f, 1.0f + kChord * static_cast<float>(i)));
            g->AddComponent<BoxCollider>()->SetSize(Vec3(0.1f, 0.5f, kChord + 0.05f));
        }
        GameObject* g = Create(wheel ? "Wheel" : "Box", Vec3(x, 0.25f, 10.0f));
        if (wheel) {
            AddWheel(*g, 0.2f, 0.05f);
        } else {
            g->AddComponent<BoxCollider>()->SetSize(Vec3(0.05f, 0.2f, 0.4f));
        }
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(10.0f);
        rb->SetMaxAngularVelocity(0.0f);  // slides, never turns
        Steps(1);
        rb->SetVelocity(Vec3(0.0f, 0.0f, -5.0f));
        Simulate(2.0);
        // Its near end reached the wall's end at z = 6.025 (centre at 6.225) and
        // went no further.
        EXPECT_GT(g->GetTransform().Position().z, 6.2f) << g->Name();
        EXPECT_LT(g->GetTransform().Position().z, 6.5f) << g->Name();
    }
}

// A wheel rolls over a deck of boxes laid end to end without a bump at the
// seams, and stands on it at its radius.
TEST_F(PhysicsFixture, AWheelRollsOverTheSeamsOfADeckOfBoxes) {
    for (int i = 0; i < 10; ++i) {
        GameObject* g = Create("Deck", Vec3(0.0f, -0.5f, kChord * static_cast<float>(i)));
        g->AddComponent<BoxCollider>()->SetSize(Vec3(2.0f, 1.0f, kChord + 0.05f));
    }
    GameObject* g = Create("Wheel", Vec3(0.0f, 0.4f, 1.0f));
    AddWheel(*g, 0.4f, 0.2f);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(40.0f);
    Simulate(0.5);
    EXPECT_NEAR(g->GetTransform().Position().y, 0.4f, 0.02f);
    rb->SetVelocity(Vec3(0.0f, 0.0f, 6.0f));
    rb->SetAngularVelocity(Vec3(6.0f / 0.4f, 0.0f, 0.0f));
    float highest = 0.0f;
    for (int i = 0; i < 150 && g->GetTransform().Position().z < 17.0f; ++i) {
        Steps(1);
        highest = std::max(highest, g->GetTransform().Position().y);
    }
    EXPECT_GT(g->GetTransform().Position().z, 15.0f);
    EXPECT_LT(highest, 0.43f);
    EXPECT_GT(glm::length(rb->Velocity()), 5.0f);
}

// A wheel's flat side pressed against a wall touches it in the middle of that
// side with this engine's wheel contacts; with the physics library's general
// solver (as other engines have it) the contact sits wherever that solver's
// search ended, off the middle.
TEST(WheelContacts, CanBeTheGeneralSolvers) {
    for (bool own : {true, false}) {
        Engine engine;
        engine.AddSystem(std::make_unique<PhysicsSystem>());
        engine.Scenes().Register("Wall", [own](Scene& scene) {
            PhysicsWorld::Of(scene).SetCylinderContacts(own);
            PhysicsWorld::Of(scene).SetGravity(Vec3(0.0f));
            scene.CreateObject("Wall")->AddComponent<BoxCollider>()->SetSize(Vec3(0.1f, 1.0f, 2.0f));
        });
        engine.Scenes().LoadScene("Wall");
        GameObject* g = engine.Scenes().ActiveScene()->CreateObject("Wheel");
        g->GetTransform().SetPosition(Vec3(0.16f, 0.0f, 0.0f));
        AddWheel(*g, 0.4f, 0.2f);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(40.0f);
        rb->SetMaxAngularVelocity(0.0f);
        auto* log = g->AddComponent<EventLog>();
        g->AddComponent<Pusher>(Vec3(-400.0f, 0.0f, 0.0f));
        for (int i = 0; i < 25 && log->Count("CollisionEnter:Wall") == 0; ++i) engine.Frame(FrameClock::kFixedDeltaTime);
        ASSERT_EQ(log->Count("CollisionEnter:Wall"), 1) << (own ? "own contacts" : "general solver");
        const Vec3 p = log->lastCollision.point;
        const float fromMiddle = glm::length(Vec2(p.y, p.z));
        if (own) {
            EXPECT_LT(fromMiddle, 0.01f);
        } else {
            EXPECT_GT(fromMiddle, 0.05f);
        }
    }
}

}  // namespace
}  // namespace physics_test
