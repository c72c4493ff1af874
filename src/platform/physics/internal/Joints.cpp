// Joints: registration, and the Bullet constraint made for each joint once both its bodies are in the world.

#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/Constraints.h"

#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine::detail {

// Only files a record; the constraint is left to CreateJoints, which the dirty flag asks for. The
// record lives on the heap, so the returned pointer stays good when the list grows or its slots
// are swapped.
JointRecord* WorldImpl::AddJoint(Joint& j) {
    auto r = std::make_unique<JointRecord>();
    r->joint = &j;
    r->index = joints.size();
    JointRecord* raw = r.get();
    joints.push_back(std::move(r));
    jointsDirty = true;
    return raw;
}

// Takes constant time by moving the last record into the freed slot: with three joints, removing
// the one at index 0 puts the third there and rewrites its index from 2 to 0. The constraint has
// to leave the world before the pop frees its record. A second call finds no record and returns.
void WorldImpl::RemoveJoint(Joint& j) {
    JointRecord* r = j.record_;
    if (r == nullptr) return;
    DestroyConstraint(*r);
    const size_t i = r->index;
    std::swap(joints[i], joints.back());
    joints[i]->index = i;
    joints.pop_back();
    j.record_ = nullptr;
    j.world_ = nullptr;
}

// The world holds a bare pointer to the constraint, so it is taken out there before being freed.
// The record itself stays, and the raised flag lets CreateJoints build the joint again.
void WorldImpl::DestroyConstraint(JointRecord& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        jointsDirty = true;
    }
    j.a = nullptr;
    j.b = nullptr;
}

// Builds the constraint of each record that has none, so it can run again at no harm to finished
// joints. The flag is cleared first, and a joint skipped below leaves it cleared.
void WorldImpl::CreateJoints() {
    jointsDirty = false;
    for (auto& jr : joints) {
        JointRecord& r = *jr;
        if (r.constraint) continue;
        Joint& j = *r.joint;
        BodyRecord* a = nullptr;
        // If several of the object's bodies are in this world, the last one found is used.
        for (Rigidbody* rb : j.GetGameObject().GetComponents<Rigidbody>()) {
            if (rb->record_ != nullptr && rb->world_ == &owner) a = rb->record_;
        }
        BodyRecord* b = nullptr;
        if (Rigidbody* other = j.ConnectedBody()) {
            if (other->record_ == nullptr || other->world_ != &owner) continue;  // waits for that body
            b = other->record_;
        }
        // A null b passes, meaning the joint ties its body to the world; a missing own body, or a
        // body joined to itself, does not.
        if (a == nullptr || !a->body || (b != nullptr && !b->body) || a == b) continue;
        const btTransform poseA = a->body->getWorldTransform();
        // The anchor goes through world space because each body needs it in its own frame. For an
        // unturned body at (2, 0, 0), a world anchor of (2, 1, 0) becomes the pivot (0, 1, 0).
        const btVector3 anchorWorld = ToBt(j.GetTransform().TransformPoint(j.Anchor()));
        const btVector3 pivotA = poseA.inverse()(anchorWorld);
        std::unique_ptr<btTypedConstraint> c;
        switch (j.JointKind()) {
            case Joint::Kind::Hinge: {
                const auto& hinge = static_cast<const HingeJoint&>(j);
                btVector3 axisWorld = ToBt(j.GetTransform().TransformDirection(hinge.Axis()));
                // An axis shorter than about 1e-6 has no usable direction, and normalizing zero
                // would divide by zero, so world x stands in.
                if (axisWorld.length2() < 1e-12f) axisWorld = btVector3(1, 0, 0);
                axisWorld.normalize();
                // A rotation's transpose is its inverse; the axis is a direction, so the body's
                // position plays no part.
                const btVector3 axisA = poseA.getBasis().transpose() * axisWorld;
                if (b != nullptr) {
                    const btTransform poseB = b->body->getWorldTransform();
                    c = std::make_unique<FreeHinge>(*a->body, *b->body, pivotA, poseB.inverse()(anchorWorld),
                                                            axisA, poseB.getBasis().transpose() * axisWorld);
                } else {
                    c = std::make_unique<FreeHinge>(*a->body, pivotA, axisA);
                }
                break;
            }
            case Joint::Kind::Fixed: {
                const btTransform frameA(btQuaternion::getIdentity(), pivotA);
                if (b != nullptr) {
                    // Chosen so that both frames coincide in the world now, which makes the joint
                    // hold the bodies in their present relative pose.
                    const btTransform frameB = b->body->getWorldTransform().inverse() * poseA * frameA;
                    c = std::make_unique<btFixedConstraint>(*a->body, *b->body, frameA, frameB);
                } else {
                    c = std::make_unique<btFixedConstraint>(*a->body, btTypedConstraint::getFixedBody(), frameA,
                                                            poseA * frameA);
                }
                break;
            }
            case Joint::Kind::Ball:
                if (b != nullptr) {
                    c = std::make_unique<FreeBall>(*a->body, *b->body, pivotA,
                                                                  b->body->getWorldTransform().inverse()(anchorWorld));
                } else {
                    c = std::make_unique<FreeBall>(*a->body, pivotA);
                }
                break;
        }
        // The true argument turns off collisions between the two joined bodies.
        world.addConstraint(c.get(), true);
        r.constraint = std::move(c);
        r.a = a;
        r.b = b;
        // Comes last because ApplyBrake reads the constraint and both bodies from the record.
        if (j.JointKind() == Joint::Kind::Hinge && static_cast<const HingeJoint&>(j).BrakeTorque() > 0.0f) ApplyBrake(r);
    }
}

// Brakes by running the hinge's motor at a target speed of zero, with the torque as its limit;
// zero torque switches the motor off. A torque of 100 over a substep of 0.005 s, for instance,
// would give a limit of 0.5.
void WorldImpl::ApplyBrake(JointRecord& r) {
    if (!r.constraint || r.joint->JointKind() != Joint::Kind::Hinge) return;
    const float torque = static_cast<const HingeJoint*>(r.joint)->BrakeTorque();
    auto& hinge = static_cast<btHingeConstraint&>(*r.constraint);
    // The motor's limit is an impulse per solver step: the torque over one substep.
    const btScalar substep = static_cast<btScalar>(FrameClock::kFixedDeltaTime / PhysicsWorld::kSubsteps);
    hinge.enableAngularMotor(torque > 0.0f, 0.0f, torque * substep);
    // Sleeping bodies are not solved, so without waking them the new limit would have no effect
    // yet.
    if (r.a != nullptr) r.a->body->activate(true);
    if (r.b != nullptr) r.b->body->activate(true);
}

}  // namespace engine::detail
