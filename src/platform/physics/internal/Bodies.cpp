// Bodies: the Bullet rigid body of each Rigidbody, its shape made of the solid
// colliders it carries, and its mass, gravity, friction and kinematic state.

#include "platform/physics/internal/BulletWorld.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// Bodies slower than this (m/s, rad/s) for two seconds go to sleep; low so that a
// train creeping at a low lever keeps moving.
constexpr btScalar kSleepLinear = 0.05f;
constexpr btScalar kSleepAngular = 0.05f;

// Allows for rounding left by multiplying a pose with its inverse. The offset is compared as
// squared lengths, which saves a square root.
bool IsIdentity(const btTransform& t) {
    constexpr btScalar kTolerance = 1e-6f;
    if (t.getOrigin().length2() > kTolerance * kTolerance) return false;
    const btMatrix3x3& m = t.getBasis();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (std::fabs(m[i][j] - (i == j ? 1.0f : 0.0f)) > kTolerance) return false;
        }
    }
    return true;
}

}  // namespace

// Takes the body out of the world, gathers the parts of its solid colliders into a new shape,
// applies the properties and adds it again. Bullet fixes the collision filter when a body is
// added, so a change of kinematic state needs this round trip.
void WorldImpl::RebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // An existing body keeps its simulated pose; only the first build reads the object's
    // transform.
    const btTransform bodyPose = b.body ? b.body->getWorldTransform() : PoseOf(rb.GetTransform());
    const btTransform toBody = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    b.childOwner.clear();
    for (ColliderRecord* s : b.solids) {
        // Expresses the collider's pose in the body's frame: with an unrotated body at x = 10 and
        // a collider object at x = 12, the child sits at x = 2.
        const btTransform rel = toBody * PoseOf(s->collider->GetTransform());
        for (ShapeInstance& p : s->parts) {
            compound->addChildShape(rel * p.local, p.shape.get());
            // Pushed in step with addChildShape, so a child index from Bullet also finds the
            // owning collider here.
            b.childOwner.push_back(s->collider);
        }
    }
    // The body still points to the old compound until setCollisionShape below, so it is retired
    // rather than destroyed here.
    if (b.compound) retiredCompounds.push_back(std::move(b.compound));
    btCollisionShape* shape = nullptr;
    if (compound->getNumChildShapes() == 1 && IsIdentity(compound->getChildTransform(0))) {
        // One shape at the body's origin (a wheel, a car's box): the body is that
        // shape, and its pairs skip the compound's bookkeeping.
        shape = compound->getChildShape(0);
        b.bareLocal = compound->getChildTransform(0);
        // This test is exact while IsIdentity has a tolerance: an offset of 5e-7 still gives a
        // bare shape, but not bareAtOrigin.
        b.bareAtOrigin =
            b.bareLocal.getOrigin() == btVector3(0, 0, 0) && b.bareLocal.getBasis() == btMatrix3x3::getIdentity();
        shape->getAabb(b.bareLocal, b.bareMin, b.bareMax);
    } else {
        b.compound = std::move(compound);
        shape = b.compound.get();
    }
    if (!b.body) {
        // The mass of 1 is only a start value; ApplyBodyProperties sets the real one before the
        // body enters the world.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kKindBody);
        b.body->setWorldTransform(bodyPose);
        b.body->setInterpolationWorldTransform(bodyPose);
        // Pending velocities are used on the first build only; a rebuilt body keeps the velocities
        // it has.
        b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
        b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
        b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        b.body->setDamping(0.0f, 0.0f);
    } else {
        b.body->setCollisionShape(shape);
    }
    ApplyBodyProperties(b);
    int group = 0;
    int mask = 0;
    FilterFor(false, true, rb.IsKinematic(), false, group, mask);
    world.addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    b.shapeDirty = false;
}

// Needs an existing b.body and an up-to-date b.solids and b.compound. A null compound means that
// the body uses its single shape directly.
void WorldImpl::ApplyBodyProperties(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags();
    if (rb.IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        // Bullet treats zero mass as immovable, so contacts cannot push a kinematic body.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMotionState reads the pose back from the motion state at once, so the current pose
        // has to be stored there first.
        b.motion.pose = body.getWorldTransform();
        body.setMotionState(&b.motion);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setMotionState(nullptr);
        float mass = rb.Mass();
        if (!(mass > 0.0f)) {
            LogWarning("Rigidbody mass must be positive; using 1 kg");
            mass = 1.0f;
        }
        btVector3 inertia(0, 0, 0);
        const int children = b.compound ? b.compound->getNumChildShapes() : 1;
        if (!b.compound) {
            // A single shape supplies its own inertia, even inside a compound, because Bullet
            // approximates a compound's inertia by its bounding box, which is too coarse for a
            // lone wheel or sphere.
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        } else if (children == 1) {
            b.compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
        } else if (children > 1) {
            b.compound->calculateLocalInertia(mass, inertia);
        } else {
            // Without solid colliders there is no shape to measure, and zero inertia would stop
            // the body from turning. A 2 kg body gets 0.2 about each axis.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        // A body that was kinematic would otherwise never sleep again; the plain setter does not
        // leave this state, hence the forced one.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    // No gyroscopic term (as in the usual game engines): with it, fast-spinning
    // wheels on hinges wobble out of their axles.
    body.setFlags((body.getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Adding a body to the world would overwrite this value if world gravity were not disabled
    // above, and UseGravity off would have no effect.
    body.setGravity(rb.UseGravity() && !rb.IsKinematic() ? world.getGravity() : btVector3(0, 0, 0));
    const Collider* first = b.solids.empty() ? nullptr : b.solids.front()->collider;
    body.setFriction(first != nullptr ? first->Friction() : 0.6f);
    bool mixed = false;
    // With no solids first is null, but the loop then never runs. Frictions of 0.6 and 0.8 on one
    // body set the flag that makes Bullet call the contact-added callback.
    for (const ColliderRecord* s : b.solids) mixed = mixed || s->collider->Friction() != first->Friction();
    if (mixed) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    body.setRestitution(first != nullptr ? first->Restitution() : 0.0f);
    // A sleeping body would not react to new gravity or mass until something else woke it.
    body.activate(true);
}

}  // namespace engine::detail
