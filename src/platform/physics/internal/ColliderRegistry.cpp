// The collider registry: colliders, bodies and their records, which body each
// collider belongs to, and the collision objects of colliders that are not part
// of a body (static geometry and triggers).

#include "platform/physics/internal/BulletWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine::detail {

// The record is only queued here: it has no owner, shapes or collision object until the next
// Prepare places it. Each record is a separate allocation, so the returned pointer stays valid
// when the list grows or is reordered.
ColliderRecord* WorldImpl::AddCollider(Collider& c) {
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    r->id = nextId++;
    r->index = colliders.size();
    ColliderRecord* raw = r.get();
    colliders.push_back(std::move(r));
    structureDirty = true;
    triggersDirty = true;
    ownObjectsDirty = true;
    return raw;
}

void WorldImpl::RemoveCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (r == nullptr) return;
    std::vector<PhysicsEvent> events;
    // Takes the collision objects out of the world, or the collider out of its body, while the
    // record still exists.
    if (r->placed) Unplace(*r, events);
    const size_t i = r->index;
    // Removal in constant time: the last record takes the freed slot and its index is corrected.
    // With records A, B, C, removing A leaves C, B.
    std::swap(colliders[i], colliders.back());
    colliders[i]->index = i;
    // Keep the parts alive until the owning body has been rebuilt.
    colliders.pop_back();
    // Both cached lists hold raw record pointers and follow the order of the list, which has just
    // changed.
    triggersDirty = true;
    ownObjectsDirty = true;
    c.record_ = nullptr;
    c.world_ = nullptr;
    // Events go out last, once the collider no longer points at the destroyed record.
    Dispatch(events);
}

// Depth and index are not set yet; structureDirty makes the next Prepare assign them in SortBodies
// and look for colliders this body now owns.
BodyRecord* WorldImpl::AddBody(Rigidbody& rb) {
    auto b = std::make_unique<BodyRecord>();
    b->rb = &rb;
    b->id = nextId++;
    BodyRecord* raw = b.get();
    bodies.push_back(std::move(b));
    structureDirty = true;
    shapesDirty = true;
    return raw;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (b == nullptr) return;
    std::vector<PhysicsEvent> events;
    // Constraints refer to their Bullet bodies, so they must go before the body does.
    for (auto& j : joints) {
        if (j->a == b || j->b == b) DestroyConstraint(*j);
    }
    // Unplace needs the body pointer to find the collider in its solids, so the pointer is cleared
    // afterwards. Left unplaced, these colliders get their next owner, or none, from
    // ResolveOwners.
    for (auto& c : colliders) {
        if (c->body == b && c->placed) Unplace(*c, events);
        if (c->body == b) c->body = nullptr;
    }
    if (b->body) {
        // The velocities live in the Bullet body, which is destroyed with its record below, so
        // they are saved in the component first.
        rb.pendingVelocity_ = FromBt(b->body->getLinearVelocity());
        rb.pendingAngularVelocity_ = FromBt(b->body->getAngularVelocity());
        if (b->inWorld) world.removeRigidBody(b->body.get());
    }
    if (b->compound) retiredCompounds.push_back(std::move(b->compound));
    // Destroys the record and its Bullet body; `b` must not be used after this.
    bodies.erase(std::find_if(bodies.begin(), bodies.end(), [b](const auto& p) { return p.get() == b; }));
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    structureDirty = true;
    jointsDirty = true;
    Dispatch(events);
}

// ---- bringing the world up to date -------------------------------------------

void WorldImpl::Prepare(bool staticOnly) {
    // Collects the events of the whole update, so that they are dispatched only after the
    // structures have been changed.
    std::vector<PhysicsEvent> events;
    if (structureDirty) {
        // Owners come first, since placing a collider is what marks its shapes, and its body's, as
        // due for building.
        ResolveOwners(events);
        SortBodies();
        structureDirty = false;
        jointsDirty = true;
    }
    if (shapesDirty) {
        for (auto& c : colliders) {
            ColliderRecord& r = *c;
            if (!r.placed || !r.shapeDirty) continue;
            // Skipped records keep their shapeDirty flag, and shapesDirty stays set too, so a
            // later full call still builds them.
            if (staticOnly && (r.body != nullptr || r.trigger)) continue;
            BuildParts(r);
            r.shapeDirty = false;
            // A solid collider on a body has no object of its own: its new parts reach the world
            // when the body is rebuilt below. Static geometry and triggers get their objects now.
            if (r.body != nullptr && !r.trigger) {
                r.body->shapeDirty = true;
            } else {
                RebuildOwnObject(r);
            }
        }
        AddNewObjects();
        if (!staticOnly) {
            for (auto& b : bodies) {
                if (b->shapeDirty) RebuildBody(*b);
            }
            // The old shapes can be freed only here, when every body that might still point to
            // them has been rebuilt. A static-only call leaves them retired.
            retiredParts.clear();
            retiredCompounds.clear();
            shapesDirty = false;
        }
    }
    if (staticOnly) {
        // Bodies, joints and code-set poses wait for the next step.
        seams.Update();
        Dispatch(events);
        return;
    }
    // Joints connect bodies, so their constraints wait until the bodies have been rebuilt.
    if (jointsDirty) CreateJoints();
    PushPoses();
    seams.Update();
    Dispatch(events);
}

// Searches from the collider's own object up through its parents, so the nearest body wins. A
// Rigidbody without a record, or registered in another world, is passed over and the search goes
// on; null means that the collider stands on its own.
BodyRecord* WorldImpl::FindOwner(const Collider& c) const {
    for (const GameObject* g = &c.GetGameObject(); g != nullptr; g = g->Parent()) {
        for (Rigidbody* rb : g->GetComponents<Rigidbody>()) {
            if (rb->record_ != nullptr && rb->world_ == &owner) return rb->record_;
        }
    }
    return nullptr;
}

void WorldImpl::ResolveOwners(std::vector<PhysicsEvent>& events) {
    for (auto& c : colliders) {
        ColliderRecord& r = *c;
        BodyRecord* wanted = FindOwner(*r.collider);
        // A change of the trigger flag alone also calls for a new placement, because triggers and
        // solids are represented differently.
        if (r.placed && wanted == r.body && r.trigger == r.collider->IsTrigger()) continue;
        // Must run before the new owner is stored, as it removes the collider from the old owner's
        // solids.
        if (r.placed) Unplace(r, events);
        r.body = wanted;
        Place(r);
    }
}

// Adds nothing to Bullet itself; it records the role and sets the flags that make Prepare build
// the shapes. A trigger on a body keeps its body pointer but does not join the solids.
void WorldImpl::Place(ColliderRecord& r) {
    r.placed = true;
    r.trigger = r.collider->IsTrigger();
    triggersDirty = true;
    if (r.body != nullptr && !r.trigger) {
        r.body->solids.push_back(&r);
        r.body->shapeDirty = true;
    }
    r.shapeDirty = true;
    shapesDirty = true;
}

void WorldImpl::Unplace(ColliderRecord& r, std::vector<PhysicsEvent>& events) {
    EndPairsOf(r.id, events);
    ownObjectsDirty = true;
    for (auto& o : r.objects) {
        // The seams are told while the object still exists and is in the world.
        seams.Removing(*o.object);
        world.removeCollisionObject(o.object.get());
    }
    r.objects.clear();
    if (r.ownCompound) retiredCompounds.push_back(std::move(r.ownCompound));
    if (r.body != nullptr) {
        auto& s = r.body->solids;
        const auto it = std::find(s.begin(), s.end(), &r);
        // Not found for a trigger, so taking a trigger off a body does not cause the body to be
        // rebuilt.
        if (it != s.end()) {
            s.erase(it);
            r.body->shapeDirty = true;
            shapesDirty = true;
        }
    }
    // The shapes are retired, not freed, because the body's Bullet shape may refer to them until
    // RebuildBody has run.
    for (ShapeInstance& p : r.parts) retiredParts.push_back(std::move(p));
    r.parts.clear();
    r.placed = false;
}

// The scale is read here and built into the shapes, so a change of scale shows only after the
// parts are built again.
void WorldImpl::BuildParts(ColliderRecord& r) {
    for (ShapeInstance& p : r.parts) retiredParts.push_back(std::move(p));
    r.parts.clear();
    std::vector<ShapePart> desc;
    r.collider->DescribeShape(desc);
    r.parts = BuildShapes(desc, r.collider->GetTransform().LossyScale(), r.body != nullptr && !r.trigger);
}

void WorldImpl::RebuildOwnObject(ColliderRecord& r) {
    ownObjectsDirty = true;
    // The old objects still use the retired shapes, so they leave the world before those are
    // cleared.
    for (auto& o : r.objects) {
        seams.Removing(*o.object);
        world.removeCollisionObject(o.object.get());
    }
    r.objects.clear();
    if (r.ownCompound) retiredCompounds.push_back(std::move(r.ownCompound));
    // A collider that yields no shapes stays placed but has no objects.
    if (r.parts.empty()) return;
    const btTransform pose = PoseOf(r.collider->GetTransform());
    auto add = [&](btCollisionShape* shape, const btTransform& offset) {
        ColliderRecord::OwnObject o;
        if (r.trigger) {
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // A trigger on a body moves with it; a trigger of its own never moves, so its
            // bounds need no refresh in every substep (bodies moving into it still pair up).
            ghost->setActivationState(r.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            o.object = std::move(ghost);
        } else {
            o.object = std::make_unique<btCollisionObject>();
            o.object->setCollisionFlags(o.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            o.object->setActivationState(ISLAND_SLEEPING);  // never moved by the simulation
        }
        // The kind in the user index tells readers that this pointer is a ColliderRecord, not a
        // BodyRecord; the two must be set together.
        o.object->setUserPointer(&r);
        o.object->setUserIndex(kKindCollider);
        o.object->setCollisionShape(shape);
        o.object->setFriction(r.collider->Friction());
        o.object->setRestitution(r.collider->Restitution());
        o.object->setWorldTransform(pose * offset);
        o.offset = offset;
        if (r.trigger) {
            // Queued as a raw pointer, which stays valid when the owning pointer moves into
            // r.objects. AddNewObjects must run before the object can be removed again.
            newTriggers.emplace_back(o.object.get(), r.body != nullptr);
        } else {
            newStatics.push_back(o.object.get());
        }
        r.objects.push_back(std::move(o));
    };
    // Three static boxes become three objects, each placed by its part's offset. A trigger with
    // three shapes becomes one object with a compound, whose children carry the offsets, so its
    // own offset is the identity.
    if (r.parts.size() == 1 || !r.trigger) {
        for (ShapeInstance& p : r.parts) add(p.shape.get(), p.local);
        return;
    }
    r.ownCompound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.parts.size()));
    for (ShapeInstance& p : r.parts) r.ownCompound->addChildShape(p.local, p.shape.get());
    add(r.ownCompound.get(), btTransform::getIdentity());
}

void WorldImpl::AddNewObjects() {
    // Bullet's bounding-box tree takes each new object down the branch nearest to
    // it: objects laid along a track one after the other would make it a chain as
    // deep as the track is long, and every insertion and query would walk all of
    // it. Taken in bit-reversed order (the first, the middle, the quarters, ...),
    // each new object lands between ones already there and the tree stays shallow.
    const size_t n = newStatics.size();
    // Finds the smallest power of two that holds n; five objects need three bits, and none or one
    // needs zero.
    int bits = 0;
    while ((size_t{1} << bits) < n) ++bits;
    int group = 0;
    int mask = 0;
    FilterFor(false, false, false, true, group, mask);
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t reversed = 0;
        // Mirrors the bits of i. With n = 5, i from 0 to 7 gives 0, 4, 2, 6, 1, 5, 3, 7; those
        // past the end are skipped, leaving 0, 4, 2, 1, 3, each index once.
        for (int b = 0; b < bits; ++b) reversed |= ((i >> b) & 1u) << (bits - 1 - b);
        if (reversed >= n) continue;
        btCollisionObject* o = newStatics[reversed];
        world.addCollisionObject(o, group, mask);
        seams.Added(*o);
    }
    newStatics.clear();
    for (const auto& [o, onBody] : newTriggers) {
        // Only a trigger on a body has static geometry in its mask.
        FilterFor(true, onBody, false, false, group, mask);
        world.addCollisionObject(o, group, mask);
    }
    newTriggers.clear();
}

// Depth counts the parents above the body's object, so a root has 0 and parents sort before their
// children. The sort is stable, keeping bodies of equal depth in their previous order, and the
// indices are renumbered afterwards to match.
void WorldImpl::SortBodies() {
    for (auto& b : bodies) {
        int depth = 0;
        for (const GameObject* g = b->rb->GetGameObject().Parent(); g != nullptr; g = g->Parent()) ++depth;
        b->depth = depth;
    }
    std::stable_sort(bodies.begin(), bodies.end(), [](const auto& x, const auto& y) { return x->depth < y->depth; });
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->index = i;
}

}  // namespace engine::detail
