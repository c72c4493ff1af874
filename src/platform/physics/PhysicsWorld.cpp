/*
 * Connects the components and scene queries to the Bullet world held in impl_. Colliders, bodies
 * and joints report changes here, and most reports only set dirty flags on their record and on
 * impl_. Step hands over to impl_, while the queries call Prepare first so that they see pending
 * changes. Friction, gravity and hinge brakes skip the flags and act on the existing Bullet
 * objects at once.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletWorld.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<detail::WorldImpl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(double dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps; a refused
    // step is not counted either.
    if (!(dt > 0.0)) return;
    ++stepCount_;
    impl_->Step(dt);
}

void PhysicsWorld::PrepareStatic() { impl_->Prepare(/*staticOnly=*/true); }

Vec3 PhysicsWorld::Gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    // Bodies ignore the world's gravity and carry their own copy, which ApplyBodyProperties reads
    // from the world, so the world has to be set first. A record with no Bullet body yet picks the
    // value up in RebuildBody.
    for (auto& b : impl_->bodies) {
        if (b->body) impl_->ApplyBodyProperties(*b);
    }
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

void PhysicsWorld::SetCylinderContacts(bool own) { impl_->UseCylinderContacts(own); }

void PhysicsWorld::SetEventsSuspended(bool suspended) { impl_->eventsSuspended = suspended; }

size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }

void PhysicsWorld::Add(Collider& c) { c.record_ = impl_->AddCollider(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->RemoveCollider(c); }

template <typename T>
void PhysicsWorld::RemoveQuietly(T& item) {
    // The earlier state is put back rather than false, so that a removal during a scene's teardown
    // does not switch events on again.
    const bool suspended = impl_->eventsSuspended;
    impl_->eventsSuspended = true;
    Remove(item);
    impl_->eventsSuspended = suspended;
}
// The template's body is visible only in this source file, so the versions other files link
// against must be instantiated here.
template void PhysicsWorld::RemoveQuietly<Collider>(Collider&);
template void PhysicsWorld::RemoveQuietly<Rigidbody>(Rigidbody&);

void PhysicsWorld::ShapeChanged(Collider& c) {
    if (c.record_ == nullptr) return;
    // A changed trigger flag requests a structure update, not just a new shape, and leaves
    // shapeDirty alone.
    if (c.record_->trigger != c.IsTrigger()) {
        impl_->structureDirty = true;
        return;
    }
    c.record_->shapeDirty = true;
    impl_->shapesDirty = true;
}

void PhysicsWorld::MaterialChanged(Collider& c) {
    detail::ColliderRecord* r = c.record_;
    if (r == nullptr) return;
    for (auto& o : r->objects) {
        o.object->setFriction(c.Friction());
        o.object->setRestitution(c.Restitution());
    }
    // A body has one friction and restitution taken from its first solid collider, plus a flag for
    // mixed frictions, so it must be worked out again from all its colliders.
    if (r->body != nullptr && r->body->body) impl_->ApplyBodyProperties(*r->body);
}

void PhysicsWorld::Add(Rigidbody& rb) { rb.record_ = impl_->AddBody(rb); }
void PhysicsWorld::Remove(Rigidbody& rb) { impl_->RemoveBody(rb); }

// Only marks the body, so several setters called in a row cost no more than one; RebuildBody
// clears the mark.
void PhysicsWorld::PropertiesChanged(Rigidbody& rb) {
    if (rb.record_ == nullptr) return;
    rb.record_->shapeDirty = true;
    impl_->shapesDirty = true;
}

void PhysicsWorld::Add(Joint& j) { j.record_ = impl_->AddJoint(j); }
void PhysicsWorld::Remove(Joint& j) { impl_->RemoveJoint(j); }

// The old constraint goes at once and jointsDirty asks for a new one. A joint without a record
// still sets the flag.
void PhysicsWorld::Changed(Joint& j) {
    if (j.record_ != nullptr) impl_->DestroyConstraint(*j.record_);
    impl_->jointsDirty = true;
}

void PhysicsWorld::BrakeChanged(HingeJoint& j) {
    if (j.record_ != nullptr) impl_->ApplyBrake(*j.record_);
}

// ---- queries --------------------------------------------------------------------

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!hitTriggers && (proxy->m_collisionFilterGroup & detail::kGroupTrigger) != 0) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's number in m_triangleIndex; without shape
        // info -1 stands for no child. Bullet reports only hits at least as near as the best so
        // far, so the last index stored belongs to the hit that is returned.
        childIndex = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    bool hitTriggers;
    int childIndex = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const detail::WorldImpl& w, const btCollisionObject& p, bool triggers)
        : impl(w), probe(p), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!hitTriggers && (proxy->m_collisionFilterGroup & detail::kGroupTrigger) != 0) return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet can also report points where the shapes are still apart; a positive distance is
        // such a gap and does not count as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe as either of the two objects, so the other object and its
        // child index must be taken from the same side.
        const bool probeIs0 = w0->getCollisionObject() == &probe;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = impl.ColliderOf(other, probeIs0 ? index1 : index0);
        // One collider can give several contact points, for example at the corners of a box face,
        // but is listed once.
        if (c != nullptr && (hitTriggers || !c->IsTrigger()) && std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
        }
        return 0;
    }
    const detail::WorldImpl& impl;
    const btCollisionObject& probe;
    bool hitTriggers;
    std::vector<Collider*> found;
};

// The probe lives on the stack and is never added to the world, so a query leaves nothing behind
// and the probe cannot find itself.
std::vector<Collider*> Overlap(detail::WorldImpl& impl, btCollisionShape& shape, const btTransform& pose,
                               bool hitTriggers) {
    impl.Prepare();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb(impl, probe, hitTriggers);
    impl.world.contactTest(&probe, cb);
    return cb.found;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                bool hitTriggers) {
    const float len = glm::length(direction);
    // The negated tests also catch NaN. A zero direction would divide by zero below, and an
    // infinite distance would give the ray no usable end point.
    if (!(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    impl_->Prepare();
    // The direction is scaled to unit length first: with (0, 0, 2) and a maxDistance of 10 the ray
    // ends 10 m along z, not 20. A hit at fraction 0.25 then gives a distance of 2.5 m.
    const Vec3 to = origin + direction / len * maxDistance;
    RayCallback cb(ToBt(origin), ToBt(to), hitTriggers);
    impl_->world.rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = impl_->ColliderOf(cb.m_collisionObject, cb.childIndex);
    if (hit.collider == nullptr) return std::nullopt;
    hit.point = FromBt(cb.m_hitPointWorld);
    btVector3 n = cb.m_hitNormalWorld;
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    if (n.length2() > 0) n.normalize();
    hit.normal = FromBt(n);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, bool hitTriggers) {
    if (!(radius > 0.0f)) return {};
    btSphereShape shape(radius);
    return Overlap(*impl_, shape, btTransform(btQuaternion::getIdentity(), ToBt(center)), hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                                bool hitTriggers) {
    // All three half extents must be above zero; a flat box or a NaN finds nothing.
    if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) return {};
    btBoxShape shape(ToBt(halfExtents));
    return Overlap(*impl_, shape, ToBt(center, rotation), hitTriggers);
}

}  // namespace engine
