// Which body a collider belongs to: the nearest Rigidbody on its object or an
// ancestor, found again whenever bodies come and go; a collider without one is
// static geometry.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PlaneCollider.h"

namespace physics_test {
namespace {

class ColliderRegistryTest : public PhysicsFixture {
protected:
    ColliderRegistryTest() { Create("Ground")->AddComponent<PlaneCollider>(); }

    /// A 1 m box collider on a child of `parent`, 1 m below it.
    BoxCollider* ChildBox(GameObject* parent) {
        GameObject* child = Create("Child", parent->GetTransform().Position() - Vec3(0.0f, 1.0f, 0.0f), parent);
        return child->AddComponent<BoxCollider>();
    }
};

// A collider on a child belongs to the parent's body and falls with it, to rest
// on the ground at its own size.
TEST_F(ColliderRegistryTest, AColliderBelongsToTheBodyOfAnAncestor) {
    GameObject* parent = Create("Parent", Vec3(0.0f, 5.0f, 0.0f));
    BoxCollider* box = ChildBox(parent);
    parent->AddComponent<Rigidbody>()->SetMass(10.0f);
    Simulate(3.0);
    EXPECT_EQ(box->AttachedRigidbody(), parent->GetComponent<Rigidbody>());
    // The child's box (1 m high) stands on the ground; the parent is 1 m above its middle.
    EXPECT_NEAR(parent->GetTransform().Position().y, 1.5f, 0.05f);
}

// A body added later takes in the static collider below it; removed again, the
// collider stays where the body left it, as static geometry that others land on.
TEST_F(ColliderRegistryTest, BodiesComingAndGoingTakeInAndLetGoOfColliders) {
    GameObject* parent = Create("Parent", Vec3(0.0f, 5.0f, 0.0f));
    BoxCollider* box = ChildBox(parent);
    Simulate(0.5);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_NEAR(parent->GetTransform().Position().y, 5.0f, 1e-6f) << "static geometry moved";

    auto* rb = parent->AddComponent<Rigidbody>();
    rb->SetMass(10.0f);
    Simulate(3.0);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_NEAR(parent->GetTransform().Position().y, 1.5f, 0.05f);

    rb->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    GameObject* ball = Create("Ball", box->GetTransform().Position() + Vec3(0.0f, 3.0f, 0.0f));
    ball->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    ball->AddComponent<Rigidbody>()->SetMass(1.0f);
    Simulate(3.0);
    // On top of the box, whose top is at y = 1.
    EXPECT_NEAR(ball->GetTransform().Position().y, 1.25f, 0.05f);
}

// A collider on an object with a body of its own belongs to that body, not to
// the one on its parent.
TEST_F(ColliderRegistryTest, TheNearestBodyUpTheTreeWins) {
    GameObject* parent = Create("Parent", Vec3(0.0f, 5.0f, 0.0f));
    parent->AddComponent<Rigidbody>()->SetMass(10.0f);
    BoxCollider* box = ChildBox(parent);
    auto* own = box->GetGameObject().AddComponent<Rigidbody>();
    own->SetMass(1.0f);
    Steps(1);
    EXPECT_EQ(box->AttachedRigidbody(), own);
}

}  // namespace
}  // namespace physics_test
