// Values that are not finite never reach the physics world: each way a NaN or
// an infinity can be handed to a body is refused with a log line, and the body
// goes on as if it had not been called.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"

namespace physics_test {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The name becomes part of the generated test's name, so it must be unique within kCalls and use
// just letters, digits and underscores.
struct WildCall {
    const char* name;
    std::function<void(Rigidbody&)> call;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const WildCall& c, std::ostream* out) { *out << c.name; }

const WildCall kCalls[] = {
    {"ForceNaN", [](Rigidbody& b) { b.AddForce(Vec3(kNan, 0.0f, 0.0f)); }},
    {"ForceInfinite", [](Rigidbody& b) { b.AddForce(Vec3(0.0f, kInf, 0.0f), ForceMode::Impulse); }},
    {"ForcesSummingToInfinity",
     [](Rigidbody& b) {
         // Each force is finite on its own, but 3e38 + 3e38 exceeds the float maximum of about
         // 3.4e38 and becomes infinity. Checking each argument alone would let this pair through.
         b.AddForce(Vec3(3e38f, 0.0f, 0.0f));
         b.AddForce(Vec3(3e38f, 0.0f, 0.0f));
     }},
    {"RelativeForceNaN", [](Rigidbody& b) { b.AddRelativeForce(Vec3(0.0f, 0.0f, kNan)); }},
    {"ForceAtNaNPoint", [](Rigidbody& b) { b.AddForceAtPosition(Vec3(1.0f), Vec3(kNan)); }},
    {"TorqueNaN", [](Rigidbody& b) { b.AddTorque(Vec3(kNan, 0.0f, 0.0f)); }},
    {"TorqueInfiniteImpulse", [](Rigidbody& b) { b.AddTorque(Vec3(0.0f, -kInf, 0.0f), ForceMode::Impulse); }},
    {"VelocityNaN", [](Rigidbody& b) { b.SetVelocity(Vec3(kNan)); }},
    {"AngularVelocityInfinite", [](Rigidbody& b) { b.SetAngularVelocity(Vec3(kInf, 0.0f, 0.0f)); }},
    {"PositionNaN", [](Rigidbody& b) { b.SetPosition(Vec3(0.0f, kNan, 0.0f)); }},
    {"MovePositionInfinite", [](Rigidbody& b) { b.MovePosition(Vec3(kInf)); }},
    {"RotationNaN", [](Rigidbody& b) { b.SetRotation(Quat(kNan, 0.0f, 0.0f, 0.0f)); }},
    {"TransformMovedToNaN", [](Rigidbody& b) { b.GetTransform().SetPosition(Vec3(kNan, 0.0f, 0.0f)); }},
    {"MassNaN", [](Rigidbody& b) { b.SetMass(kNan); }},
    {"DragInfinite", [](Rigidbody& b) { b.SetDrag(kInf); }},
};

class NonFinite : public PhysicsFixture, public ::testing::WithParamInterface<WildCall> {};

// The body is already moving at 1 m/s before the call, so the test can tell a body that carries on
// from one that was stopped or reset.
TEST_P(NonFinite, IsRefusedWithALogLineAndTheBodyStaysFinite) {
    GameObject* g = Create("Wagon", Vec3(1.0f, 2.0f, 3.0f));
    g->AddComponent<BoxCollider>();
    auto* body = g->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    Steps(2);
    // Starts after the two warm-up steps, so the lines counted come from the call or the steps
    // after it.
    LogCapture capture;
    GetParam().call(*body);
    // A refusal may come in the call itself or when a step picks the value up, as with a summed
    // force or a changed transform. The count is therefore read after these steps.
    Steps(5);
    EXPECT_GE(capture.Count("non-finite"), 1);
    EXPECT_TRUE(IsFinite(body->Position()));
    EXPECT_TRUE(IsFinite(body->Velocity()));
    EXPECT_TRUE(IsFinite(body->AngularVelocity()));
    EXPECT_TRUE(IsFinite(body->Rotation()));
    EXPECT_TRUE(std::isfinite(body->Mass()) && std::isfinite(body->Drag()));
    // It still moves as before: 1 m/s along x.
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-3f);
    // When the transform itself was set to NaN it may keep that value; the body's own state is
    // still checked above. Wrapping the literal in std::string compares characters, not pointers.
    EXPECT_TRUE(IsFinite(g->GetTransform().Position()) || GetParam().name == std::string("TransformMovedToNaN"));
}

INSTANTIATE_TEST_SUITE_P(Calls, NonFinite, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<WildCall>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
