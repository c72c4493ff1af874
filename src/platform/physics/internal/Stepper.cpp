// Stepping: code-set poses into the world, the substeps, the angular-velocity
// limit, drag, and the poses written back to the transforms.

#include "platform/physics/internal/BulletWorld.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// Position goes linearly and rotation by slerp, so an `f` of 0 gives `from` and 1 gives `to`.
btTransform Interpolate(const btTransform& from, const btTransform& to, btScalar f) {
    btTransform out;
    out.setOrigin(from.getOrigin().lerp(to.getOrigin(), f));
    out.setRotation(from.getRotation().slerp(to.getRotation(), f));
    return out;
}

}  // namespace

// The changed flags are read by both loops and cleared only at the end: colliders may share a
// transform with one another or with a body, and an early clear would hide the change from the
// later ones.
void WorldImpl::PushPoses() {
    std::vector<Transform*>& seen = touchedPoses;
    seen.clear();
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld) continue;
        Transform& t = b.rb->GetTransform();
        if (b.rb->IsKinematic()) {
            // A move already pending keeps its target; a changed transform sets one only when
            // there is none.
            if (!b.kinematicMove && t.HasChanged() && HasFinitePose(t)) {
                b.moveTo = PoseOf(t);
                b.kinematicMove = true;
            }
            if (b.kinematicMove) b.moveFrom = b.body->getWorldTransform();
        } else if (t.HasChanged() && b.rb->Refuses("pose", HasFinitePose(t))) {
            // A pose that is not finite moves nothing: the body stays where it was.
        } else if (t.HasChanged()) {
            const btTransform pose = PoseOf(t);
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            // Wakes a sleeping body, which would otherwise stay at rest wherever it was put.
            b.body->activate(true);
            world.updateSingleAabb(b.body.get());
        }
        seen.push_back(&t);
    }
    // The list holds raw pointers, so it has to be marked dirty whenever a collider or its objects
    // come or go.
    if (ownObjectsDirty) {
        ownObjectRecords.clear();
        for (auto& cp : colliders) {
            if (cp->HasObjects()) ownObjectRecords.emplace_back(cp.get(), &cp->collider->GetTransform());
        }
        ownObjectsDirty = false;
    }
    for (const auto& [record, transform] : ownObjectRecords) {
        ColliderRecord& r = *record;
        Transform& t = *transform;
        // A collider with a body is placed on every step, because ApplyDragAndWriteBack clears the
        // flag of the poses it writes and so the flag does not tell that the body moved.
        if (r.body == nullptr && !t.HasChanged()) continue;
        if (!HasFinitePose(t)) continue;  // stays where it was
        const btTransform pose = PoseOf(t);
        for (auto& o : r.objects) {
            o.object->setWorldTransform(pose * o.offset);
            world.updateSingleAabb(o.object.get());
            // Has to follow setWorldTransform, since Moved compares the object's present pose with
            // the one it was filed under.
            seams.Moved(*o.object);
        }
        if (r.body == nullptr) seen.push_back(&t);
    }
    for (Transform* t : seen) t->ClearHasChanged();
}

void WorldImpl::Step(double dt) {
    ++step;
    Prepare();
    const btScalar h = static_cast<btScalar>(dt / PhysicsWorld::kSubsteps);
    for (auto& b : bodies) {
        if (b->inWorld) b->velocityBefore = FromBt(b->body->getLinearVelocity());
    }
    for (substep = 0; substep < PhysicsWorld::kSubsteps; ++substep) {
        // Share of the kinematic move reached at the end of this substep: with four substeps 0.25,
        // 0.5, 0.75 and 1, so the last one lands on `moveTo`.
        const btScalar f = static_cast<btScalar>(substep + 1) / PhysicsWorld::kSubsteps;
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (!b.inWorld) continue;
            Rigidbody& rb = *b.rb;
            if (rb.IsKinematic()) {
                if (b.kinematicMove) b.motion.pose = Interpolate(b.moveFrom, b.moveTo, f);
            } else if ((rb.force_ != Vec3(0.0f) || rb.torque_ != Vec3(0.0f)) &&
                       !rb.Refuses("sum of forces", IsFinite(rb.force_) && IsFinite(rb.torque_))) {
                // Bullet clears the applied forces at the end of stepSimulation, so the same sum
                // is given again in each substep to act over the whole step.
                b.body->applyCentralForce(ToBt(rb.force_));
                b.body->applyTorque(ToBt(rb.torque_));
                if (substep == 0) b.body->activate();
            }
        }
        dispatcher.skipTriggers = substep + 1 < PhysicsWorld::kSubsteps;
        // With zero as the maximum of substeps Bullet advances by exactly `h` and carries no
        // remainder over.
        world.stepSimulation(h, 0, h);
    }
    dispatcher.skipTriggers = false;
    // Cleared before the events go out, so a force added by a hook counts for the next step.
    for (auto& b : bodies) {
        b->rb->force_ = Vec3(0.0f);
        b->rb->torque_ = Vec3(0.0f);
    }
    ApplyDragAndWriteBack(dt);
    // A hook may step nothing but may remove objects (with events of their own,
    // in vectors of their own): this step's list is not touched meanwhile.
    std::vector<PhysicsEvent> events = std::move(stepEvents);
    events.clear();
    GatherEvents(events);
    Dispatch(events);
    events.clear();
    stepEvents = std::move(events);
}

// Scales the spin down to the limit and keeps its axis: with a limit of 7, (6, 8, 0) has length 10
// and becomes (4.2, 5.6, 0). A zero spin never reaches the division.
void WorldImpl::AfterSubstep(btScalar /*h*/) {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld || b.rb->IsKinematic() || !b.body->isActive()) continue;
        const btVector3 w = b.body->getAngularVelocity();
        const btScalar limit = b.rb->MaxAngularVelocity();
        const btScalar len2 = w.length2();
        if (len2 > limit * limit) b.body->setAngularVelocity(w * (limit / std::sqrt(len2)));
    }
}

void WorldImpl::ApplyDragAndWriteBack(double dt) {
    std::vector<Transform*>& written = touchedPoses;
    written.clear();
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.rb;
        Transform& t = rb.GetTransform();
        if (rb.IsKinematic()) {
            if (b.kinematicMove) {
                t.SetPositionAndRotation(FromBt(b.moveTo.getOrigin()), FromBt(b.moveTo.getRotation()));
                b.kinematicMove = false;
                written.push_back(&t);
            }
            continue;
        }
        btRigidBody& body = *b.body;
        if (!body.isActive()) continue;
        if (rb.Drag() > 0.0f) {
            // Dividing by 1 + drag * dt slows the body without ever reversing it, however large
            // the drag: a drag of 2 over 0.02 s leaves about 0.96 of the velocity.
            body.setLinearVelocity(body.getLinearVelocity() * static_cast<btScalar>(1.0 / (1.0 + rb.Drag() * dt)));
        }
        if (rb.AngularDrag() > 0.0f) {
            body.setAngularVelocity(body.getAngularVelocity() *
                                    static_cast<btScalar>(1.0 / (1.0 + rb.AngularDrag() * dt)));
        }
        const btTransform& pose = body.getWorldTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        written.push_back(&t);
    }
    // Otherwise the next PushPoses would take these poses for ones set by code, and would wake and
    // place the bodies again.
    for (Transform* t : written) t->ClearHasChanged();
}

}  // namespace engine::detail
