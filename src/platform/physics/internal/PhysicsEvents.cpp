// Trigger overlaps and contacts: found after each step by comparing with the
// previous step, and dispatched to the components of both objects involved.

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletWorld.h"

namespace engine::detail {

namespace {

// A contact begins when a manifold point comes closer than kContactDistance
// (metres, negative = penetrating) and lasts while one stays within
// kKeepDistance: the margin keeps a body that rebounds by a few millimetres
// from ending and beginning its contact over and over.
constexpr btScalar kContactDistance = 0.005f;
constexpr btScalar kKeepDistance = 0.02f;

// The user index tells which record the user pointer holds, so it is tested first; a body's
// pointer must not be read as a ColliderRecord.
bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kKindCollider && static_cast<const ColliderRecord*>(o->getUserPointer())->trigger;
}

// Contacts have no natural first side, so the smaller id leads: ids 7 and 3 give {3, 7} whichever
// way Bullet lists them. Trigger pairs do not pass through here; their key starts with the
// trigger's id.
PairKey OrderedKey(std::uint64_t x, std::uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

bool IsExit(PhysicsEvent::Type t) {
    return t == PhysicsEvent::Type::TriggerExit || t == PhysicsEvent::Type::CollisionExit;
}

/// The event that ends an overlap or a contact.
PhysicsEvent ExitEvent(const PairKey& key, const TriggerPair& pair) {
    PhysicsEvent e;
    e.type = PhysicsEvent::Type::TriggerExit;
    e.key = key;
    e.a = pair.trigger;
    e.b = pair.other;
    return e;
}

PhysicsEvent ExitEvent(const PairKey& key, const ContactPair& pair) {
    // Point and normal are those stored when the contact was last seen, since no manifold point
    // need exist any more. The velocities are not copied, so they keep the event's initial values.
    PhysicsEvent e;
    e.type = PhysicsEvent::Type::CollisionExit;
    e.key = key;
    e.a = pair.a;
    e.b = pair.b;
    e.point = pair.point;
    e.normalOnA = pair.normalOnA;
    return e;
}

/// Ends every pair of `pairs` for which `ends(key, pair)` holds, with its exit event when `heard`.
template <typename Pairs, typename Ends>
void EndPairs(Pairs& pairs, Ends&& ends, bool heard, std::vector<PhysicsEvent>& events) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (!ends(it->first, it->second)) {
            ++it;
            continue;
        }
        // The event is built before the erase because it reads the entry that the erase destroys.
        // The iterator that erase returns is already the next pair, so it is not advanced again.
        if (heard) events.push_back(ExitEvent(it->first, it->second));
        it = pairs.erase(it);
    }
}

using Hook = Component::Hook;

}  // namespace

// Finds the collider behind a Bullet object. A collider's own object leads straight to it, while a
// body's object stands for several colliders and needs the child index from the manifold point.
Collider* WorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (object == nullptr) return nullptr;
    if (object->getUserIndex() == kKindCollider) {
        return static_cast<const ColliderRecord*>(object->getUserPointer())->collider;
    }
    if (object->getUserIndex() == kKindBody) {
        const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
        if (b->childOwner.empty()) return nullptr;
        // The index is checked against the list, and one that names no child, such as -1, falls
        // back to the first collider.
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->childOwner.size()) return b->childOwner[childIndex];
        return b->childOwner.front();
    }
    return nullptr;
}

ColliderRecord* WorldImpl::RecordOf(const Collider* c) const { return c != nullptr ? c->record_ : nullptr; }

// Reads the velocity stored in the body's record, not the one Bullet holds now. A collider without
// a live body counts as standing still.
Vec3 WorldImpl::VelocityOf(const Collider* c) {
    const ColliderRecord* r = c != nullptr ? c->record_ : nullptr;
    if (r == nullptr || r->body == nullptr || !r->body->body) return Vec3(0.0f);
    return r->body->velocityBefore;
}

bool WorldImpl::Heard(std::uint16_t hook) const { return scene.GetEngine().AnyComponentHas(hook); }

// Both passes append to one list and Dispatch keeps its order, so a step's trigger events are
// heard before its contact events.
void WorldImpl::GatherEvents(std::vector<PhysicsEvent>& events) {
    GatherTriggers(events);
    GatherContacts(events);
}

void WorldImpl::GatherTriggers(std::vector<PhysicsEvent>& events) {
    // Pairs are kept either way; an event is made only when some component has its hook
    // (one woken while this step's events are delivered hears from the next step on).
    const bool enterHeard = Heard(Hook::kTriggerEnterHook);
    const bool stayHeard = Heard(Hook::kTriggerStayHook);
    btManifoldArray& manifolds = triggerManifolds;
    btOverlappingPairCache* worldPairs = world.getPairCache();
    // The cached list holds raw pointers to records owned by `colliders`, so triggersDirty has to
    // be set whenever a record is added, removed or changes its trigger flag.
    if (triggersDirty) {
        triggerRecords.clear();
        for (auto& cp : colliders) {
            if (cp->trigger) triggerRecords.push_back(cp.get());
        }
        triggersDirty = false;
    }
    for (ColliderRecord* rp : triggerRecords) {
        ColliderRecord& r = *rp;
        // The test for objects must come before front(), which needs a non-empty list.
        if (!r.trigger || !r.HasObjects()) continue;
        auto* ghost = static_cast<btPairCachingGhostObject*>(r.objects.front().object.get());
        btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphasePair& p = pairs[i];
            const auto* o0 = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
            const btCollisionObject* other = o0 == ghost ? o1 : o0;
            if (IsTriggerObject(other)) continue;
            // The ghost's own cache only tells which bounding boxes overlap. The algorithm with
            // the exact contact points belongs to the world's pair for the same two proxies, and
            // without one there is nothing to examine.
            btBroadphasePair* wp = worldPairs->findPair(p.m_pProxy0, p.m_pProxy1);
            if (wp == nullptr || wp->m_algorithm == nullptr) continue;
            // The algorithms append to the array, so it is emptied first, or the manifolds of the
            // previous pair would be read again.
            manifolds.resize(0);
            wp->m_algorithm->getAllContactManifolds(manifolds);
            for (int m = 0; m < manifolds.size(); ++m) {
                const btPersistentManifold* man = manifolds[m];
                // The manifold may list the two objects in either order, and the child index has
                // to be taken from the side that `other` is on.
                const bool otherIs0 = man->getBody0() == other;
                for (int k = 0; k < man->getNumContacts(); ++k) {
                    const btManifoldPoint& pt = man->getContactPoint(k);
                    // Bullet also keeps points that are still a small gap apart; a trigger counts
                    // real penetration only, so a distance of exactly 0 is no overlap.
                    if (pt.getDistance() >= 0.0f) continue;
                    Collider* oc = ColliderOf(other, otherIs0 ? pt.m_index0 : pt.m_index1);
                    ColliderRecord* orec = RecordOf(oc);
                    if (orec == nullptr) continue;
                    if (r.body == nullptr && orec->body == nullptr) continue;  // static geometry does not trigger
                    if (r.body != nullptr && r.body == orec->body) continue;   // a body does not trigger itself
                    const PairKey key{r.id, orec->id};
                    auto [it, inserted] = triggerPairs.try_emplace(key);
                    // Several points and manifolds can lead to the same two colliders. The step
                    // number lets the first one count and skips the rest, so a pair gives at most
                    // one enter or stay event per step.
                    if (!inserted && it->second.lastSeen == step) continue;
                    // The pair is refreshed before the test for listeners. Otherwise an overlap
                    // nobody hears about would look ended below and begin anew in the next step.
                    it->second = TriggerPair{r.collider, oc, step};
                    if (!(inserted ? enterHeard : stayHeard)) continue;
                    PhysicsEvent e;
                    e.type = inserted ? PhysicsEvent::Type::TriggerEnter : PhysicsEvent::Type::TriggerStay;
                    e.key = key;
                    e.a = r.collider;
                    e.b = oc;
                    events.push_back(std::move(e));
                }
            }
        }
    }
    // Overlaps not found again in this step have ended.
    EndPairs(triggerPairs, [this](const PairKey&, const TriggerPair& p) { return p.lastSeen != step; },
             Heard(Hook::kTriggerExitHook), events);
}

// Reduces each manifold to its deepest point and each collider pair to one entry per step, then
// compares with the pairs kept from earlier steps to tell enter, stay and exit apart.
void WorldImpl::GatherContacts(std::vector<PhysicsEvent>& events) {
    const bool enterHeard = Heard(Hook::kCollisionEnterHook);
    const bool stayHeard = Heard(Hook::kCollisionStayHook);
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(i);
        if (man->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        if (IsTriggerObject(o0) || IsTriggerObject(o1)) continue;
        int deepest = -1;
        // Starting at kKeepDistance leaves out points farther away. Distances of 0.03, 0.01 and
        // -0.002 pick the third point; 0.03 alone leaves `deepest` at -1 and the manifold is
        // skipped.
        btScalar depth = kKeepDistance;
        for (int k = 0; k < man->getNumContacts(); ++k) {
            const btScalar d = man->getContactPoint(k).getDistance();
            if (d <= depth) {
                depth = d;
                deepest = k;
            }
        }
        if (deepest < 0) continue;
        const btManifoldPoint& pt = man->getContactPoint(deepest);
        Collider* c0 = ColliderOf(o0, pt.m_index0);
        Collider* c1 = ColliderOf(o1, pt.m_index1);
        ColliderRecord* r0 = RecordOf(c0);
        ColliderRecord* r1 = RecordOf(c1);
        if (r0 == nullptr || r1 == nullptr || r0 == r1) continue;
        const PairKey key = OrderedKey(r0->id, r1->id);
        // The gap between the two limits matters only to new pairs: at 0.012 a known contact goes
        // on, but an unknown one does not begin until a point comes within 0.005.
        if (depth > kContactDistance && contactPairs.count(key) == 0) continue;
        auto [it, inserted] = contactPairs.try_emplace(key);
        // When two manifolds join the same colliders, the first one met supplies the point and
        // normal for this step, even if the other is deeper.
        if (!inserted && it->second.lastSeen == step) continue;
        // A is the collider with the smaller id, to match the key. If object 0 has id 9 and object
        // 1 has id 4, the key is {4, 9}, A is c1, and the normal is turned round to point towards
        // A.
        const bool c0IsA = r0->id < r1->id;
        ContactPair& cp = it->second;
        cp.a = c0IsA ? c0 : c1;
        cp.b = c0IsA ? c1 : c0;
        cp.lastSeen = step;
        cp.point = FromBt(pt.getPositionWorldOnB());
        const Vec3 normalOn0 = FromBt(pt.m_normalWorldOnB);  // points from object 1 towards object 0
        cp.normalOnA = c0IsA ? normalOn0 : -normalOn0;
        cp.velocityA = VelocityOf(cp.a);
        cp.velocityB = VelocityOf(cp.b);
        if (!(inserted ? enterHeard : stayHeard)) continue;
        PhysicsEvent e;
        e.type = inserted ? PhysicsEvent::Type::CollisionEnter : PhysicsEvent::Type::CollisionStay;
        e.key = key;
        e.a = cp.a;
        e.b = cp.b;
        e.point = cp.point;
        e.normalOnA = cp.normalOnA;
        e.velocityA = cp.velocityA;
        e.velocityB = cp.velocityB;
        events.push_back(std::move(e));
    }
    // This also ends pairs whose manifold still exists but whose points have all moved beyond
    // kKeepDistance, because those were never marked with this step.
    EndPairs(contactPairs, [this](const PairKey&, const ContactPair& p) { return p.lastSeen != step; },
             Heard(Hook::kCollisionExitHook), events);
}

// Ends the pairs of one collider at once instead of waiting for the next gather. The exit events
// are only appended, so the caller has to dispatch them; enter and stay events still queued for
// these pairs are then dropped by Deliver.
void WorldImpl::EndPairsOf(std::uint64_t id, std::vector<PhysicsEvent>& events) {
    const auto involves = [id](const PairKey& key, const auto&) { return key.first == id || key.second == id; };
    EndPairs(triggerPairs, involves, Heard(Hook::kTriggerExitHook), events);
    EndPairs(contactPairs, involves, Heard(Hook::kCollisionExitHook), events);
}

void WorldImpl::Dispatch(std::vector<PhysicsEvent>& events) {
    // While suspended, events are neither delivered nor stored here for later.
    if (eventsSuspended) return;
    // The loop holds iterators into `events`, so nothing a hook sets off may append to this same
    // vector.
    for (const PhysicsEvent& e : events) Deliver(e);
}

namespace {

/// The objects that hear about a collider's events: its own and its body's.
struct Listeners {
    explicit Listeners(Collider& c) {
        refs[count++] = Ref<GameObject>(&c.GetGameObject());
        Rigidbody* rb = c.AttachedRigidbody();
        // With no attached body known, the nearest Rigidbody at or above the object is looked up
        // in the hierarchy instead.
        if (rb == nullptr) rb = c.GetGameObject().GetComponentInParent<Rigidbody>();
        // The body's object is added only when it differs from the collider's own, or its
        // components would hear the same event twice.
        if (rb != nullptr && &rb->GetGameObject() != &c.GetGameObject()) refs[count++] = Ref<GameObject>(&rb->GetGameObject());
    }
    const Ref<GameObject>* begin() const { return refs; }
    const Ref<GameObject>* end() const { return refs + count; }

    Ref<GameObject> refs[2];
    int count = 0;
};

/// Calls `fn` on the components of `self`'s listeners whose type has `hook`.
template <typename Fn>
void Notify(Collider& self, Hook hook, Fn&& fn) {
    // The listeners are gathered before the first call, so the loop no longer needs `self`, which
    // a hook may destroy.
    for (const Ref<GameObject>& ref : Listeners(self)) {
        GameObject* g = ref.Get();
        if (g == nullptr || !g->ActiveInHierarchy() || g->IsDestroying()) continue;
        // A hook may add or remove components or destroy the object. The reference is therefore
        // checked before each access, and the size is read again each turn instead of being held
        // in an iterator.
        for (size_t i = 0; ref.Get() != nullptr && i < g->Components().size(); ++i) {
            Component* c = g->Components()[i].get();
            if ((c->Hooks() & hook) == 0 || !c->IsActiveAndEnabled() || c->IsDestroying()) continue;
            fn(*c);
        }
    }
}

}  // namespace

// Tells side A first, then side B. If either collider is already gone the event is dropped, exits
// included, because each side is handed the other.
void WorldImpl::Deliver(const PhysicsEvent& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (a == nullptr || b == nullptr) return;
    using T = PhysicsEvent::Type;
    // Exit events skip this test, since EndPairs has already removed their pair and they would
    // never pass it.
    if (!IsExit(e.type)) {
        // A hook earlier in this dispatch may have ended the pair.
        const bool trigger = e.type == T::TriggerEnter || e.type == T::TriggerStay;
        const bool live = trigger ? triggerPairs.count(e.key) > 0 : contactPairs.count(e.key) > 0;
        if (!live || a->record_ == nullptr || b->record_ == nullptr) return;
    }
    switch (e.type) {
        case T::TriggerEnter:
            Notify(*a, Hook::kTriggerEnterHook, [b](Component& c) { c.OnTriggerEnter(*b); });
            // The hooks of the first side may have destroyed either collider, so both references
            // are read again before the raw pointers are used for the second side.
            if (e.b.Get() && e.a.Get()) Notify(*b, Hook::kTriggerEnterHook, [a](Component& c) { c.OnTriggerEnter(*a); });
            return;
        case T::TriggerStay:
            Notify(*a, Hook::kTriggerStayHook, [b](Component& c) { c.OnTriggerStay(*b); });
            if (e.b.Get() && e.a.Get()) Notify(*b, Hook::kTriggerStayHook, [a](Component& c) { c.OnTriggerStay(*a); });
            return;
        case T::TriggerExit:
            Notify(*a, Hook::kTriggerExitHook, [b](Component& c) { c.OnTriggerExit(*b); });
            if (e.b.Get() && e.a.Get()) Notify(*b, Hook::kTriggerExitHook, [a](Component& c) { c.OnTriggerExit(*a); });
            return;
        default:
            break;
    }
    // Each side gets the other's velocity relative to its own and a normal pointing towards
    // itself. With A moving at 3 along x and B at rest, A is told -3 and B is told +3.
    Collision forA{&b->GetGameObject(), b, b->AttachedRigidbody(), e.point, e.normalOnA, e.velocityB - e.velocityA};
    Collision forB{&a->GetGameObject(), a, a->AttachedRigidbody(), e.point, -e.normalOnA, e.velocityA - e.velocityB};
    switch (e.type) {
        case T::CollisionEnter:
            Notify(*a, Hook::kCollisionEnterHook, [&forA](Component& c) { c.OnCollisionEnter(forA); });
            if (e.b.Get() && e.a.Get()) Notify(*b, Hook::kCollisionEnterHook, [&forB](Component& c) { c.OnCollisionEnter(forB); });
            return;
        case T::CollisionStay:
            Notify(*a, Hook::kCollisionStayHook, [&forA](Component& c) { c.OnCollisionStay(forA); });
            if (e.b.Get() && e.a.Get()) Notify(*b, Hook::kCollisionStayHook, [&forB](Component& c) { c.OnCollisionStay(forB); });
            return;
        case T::CollisionExit:
            Notify(*a, Hook::kCollisionExitHook, [&forA](Component& c) { c.OnCollisionExit(forA); });
            if (e.b.Get() && e.a.Get()) Notify(*b, Hook::kCollisionExitHook, [&forB](Component& c) { c.OnCollisionExit(forB); });
            return;
        default:
            return;
    }
}

}  // namespace engine::detail
