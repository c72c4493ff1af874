#include "platform/physics/internal/NarrowPhase.h"

#include "platform/physics/internal/Broadphase.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/Manifolds.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

/// Height (metres) a body must keep above a plane, beyond its contacts' breaking
/// distance, to be passed over: room for rounding.
constexpr btScalar kPlaneSlack = 0.001f;

/// Whether bounds lie wholly on the open side of a plane, further from it than `gap`.
bool AbovePlane(const btCollisionObject& planeObject, const btVector3& min, const btVector3& max, btScalar gap) {
    const auto& plane = static_cast<const btStaticPlaneShape&>(*planeObject.getCollisionShape());
    const btTransform& pose = planeObject.getWorldTransform();
    const btVector3 n = pose.getBasis() * plane.getPlaneNormal();
    const btVector3 centre = (min + max) * 0.5f;
    const btVector3 half = (max - min) * 0.5f;
    const btScalar reach = std::fabs(n.x()) * half.x() + std::fabs(n.y()) * half.y() + std::fabs(n.z()) * half.z();
    const btScalar height = (centre - pose(plane.getPlaneNormal() * plane.getPlaneConstant())).dot(n);
    return height - reach > gap;
}

/// Whether the pair can be passed over this step: its shapes cannot touch, and
/// it keeps nothing that the full pass would clear. Against a box (or any
/// bounded shape) that is when the two objects' bounds are apart and the pair
/// has no shape pairs left (the full pass ends those whose bounds parted).
/// Against a plane, whose bounds are endless, it is when the body's bounds lie
/// above the plane by more than its contacts' breaking distance and none of its
/// shape pairs holds a point (the full pass keeps those shape pairs as they are).
bool NothingToTest(btBroadphasePair& pair, StepDispatcher& dispatcher) {
    const StepBroadphase& broadphase = *dispatcher.broadphase;
    const btBroadphaseProxy& p0 = *pair.m_pProxy0;
    const btBroadphaseProxy& p1 = *pair.m_pProxy1;
    const auto* o0 = static_cast<const btCollisionObject*>(p0.m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1.m_clientObject);
    const bool plane0 = o0->getCollisionShape()->getShapeType() == STATIC_PLANE_PROXYTYPE;
    const bool plane1 = o1->getCollisionShape()->getShapeType() == STATIC_PLANE_PROXYTYPE;
    if (!plane0 && !plane1) {
        if (TestAabbAgainstAabb2(broadphase.BoundsMin(p0), broadphase.BoundsMax(p0), broadphase.BoundsMin(p1),
                                 broadphase.BoundsMax(p1))) {
            return false;
        }
        if (pair.m_algorithm == nullptr) return true;
        btManifoldArray& manifolds = dispatcher.manifolds;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        return manifolds.size() == 0;
    }
    if (plane0 == plane1 || pair.m_algorithm == nullptr) return false;
    btManifoldArray& manifolds = dispatcher.manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    if (manifolds.size() == 0) return false;
    btScalar gap = 0.0f;
    for (int m = 0; m < manifolds.size(); ++m) {
        if (manifolds[m]->getNumContacts() != 0) return false;
        gap = std::max(gap, manifolds[m]->getContactBreakingThreshold());
    }
    const btBroadphaseProxy& body = plane0 ? p1 : p0;
    return AbovePlane(plane0 ? *o0 : *o1, broadphase.BoundsMin(body), broadphase.BoundsMax(body), gap + kPlaneSlack);
}

/// The record of a body that is one bare shape, or null.
const BodyRecord* BareBodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() != kKindBody) return nullptr;
    const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
    return b->compound ? nullptr : b;
}

/// Refreshes the points a pair kept from earlier steps (a compound does so before it runs its children).
void RefreshKeptContacts(btBroadphasePair& pair, StepDispatcher& dispatcher, btManifoldResult& result) {
    if (pair.m_algorithm == nullptr) return;
    btManifoldArray& manifolds = dispatcher.manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
        if (manifolds[m]->getNumContacts() == 0) continue;
        result.setPersistentManifold(manifolds[m]);
        RefreshContactPoints(result);
        result.setPersistentManifold(nullptr);
    }
}

/// Ends the shape pair of objects whose bounds have parted, with its contact points.
void DropAlgorithm(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
    if (pair.m_algorithm == nullptr) return;
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
}

/// Where a bare body's shape stands: the body's pose, times the shape's pose in it unless that is the identity.
btTransform ShapePose(const btCollisionObjectWrapper& body, const BodyRecord& bare) {
    return bare.bareAtOrigin ? body.getWorldTransform() : body.getWorldTransform() * bare.bareLocal;
}

/// Whether the other object's bounds, taken in the body's frame, touch the body's shape there.
bool TouchesInBodyFrame(const btCollisionObjectWrapper& body, const BodyRecord& bare,
                        const btCollisionObjectWrapper& other) {
    btVector3 otherMin, otherMax;
    const btTransform otherInBody = body.getWorldTransform().inverse() * other.getWorldTransform();
    other.getCollisionShape()->getAabb(otherInBody, otherMin, otherMax);
    return TestAabbAgainstAabb2(bare.bareMin, bare.bareMax, otherMin, otherMax);
}

/// A pair of a body that is one bare shape with an object that is not a compound.
/// It takes the steps a compound of that one shape took, in the same order, so its
/// contacts come out as they did with the compound, only cheaper: the kept points
/// are refreshed, the shape pair runs (the body's shape first) only while the
/// shape's bounds touch the other's in the body's frame and in the world, and it
/// is dropped once they part in the world.
void BareBodyNearCallback(btBroadphasePair& pair, StepDispatcher& dispatcher, const btDispatcherInfo& info,
                          const BodyRecord& bare, bool bareIs0) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper& body = bareIs0 ? w0 : w1;
    const btCollisionObjectWrapper& other = bareIs0 ? w1 : w0;
    btManifoldResult result(&w0, &w1);
    RefreshKeptContacts(pair, dispatcher, result);
    const btCollisionShape* shape = body.getCollisionShape();
    const btCollisionShape* otherShape = other.getCollisionShape();
    const btTransform shapePose = ShapePose(body, bare);
    // A plane's bounds are endless, in any frame: the shape always touches them.
    const bool plane = otherShape->getShapeType() == STATIC_PLANE_PROXYTYPE;
    bool touching = plane;
    if (!plane) {
        btVector3 min0, max0, min1, max1;
        shape->getAabb(shapePose, min0, max0);
        otherShape->getAabb(other.getWorldTransform(), min1, max1);
        touching = TestAabbAgainstAabb2(min0, max0, min1, max1);
    }
    if (touching && (plane || TouchesInBodyFrame(body, bare, other))) {
        const btCollisionObjectWrapper part(&body, shape, body.getCollisionObject(), shapePose, bare.bareLocal, -1, 0);
        if (pair.m_algorithm == nullptr) {
            pair.m_algorithm = dispatcher.findAlgorithm(&part, &other, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        if (bareIs0) {
            result.setBody0Wrap(&part);
            result.setShapeIdentifiersA(-1, 0);
        } else {
            result.setBody1Wrap(&part);
            result.setShapeIdentifiersB(-1, 0);
        }
        pair.m_algorithm->processCollision(&part, &other, info, &result);
    }
    if (!touching) DropAlgorithm(pair, dispatcher);
}

/// A pair of two bodies that are each one bare shape: the steps a pair of two
/// compounds of one shape each took, in the same order.
void BareBodiesNearCallback(btBroadphasePair& pair, StepDispatcher& dispatcher, const btDispatcherInfo& info,
                            const BodyRecord& bare0, const BodyRecord& bare1) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    btManifoldResult result(&w0, &w1);
    RefreshKeptContacts(pair, dispatcher, result);
    const btCollisionShape* shape0 = o0->getCollisionShape();
    const btCollisionShape* shape1 = o1->getCollisionShape();
    const btTransform pose0 = ShapePose(w0, bare0);
    const btTransform pose1 = ShapePose(w1, bare1);
    btVector3 min0, max0, min1, max1;
    shape0->getAabb(pose0, min0, max0);
    shape1->getAabb(pose1, min1, max1);
    const bool touching = TestAabbAgainstAabb2(min0, max0, min1, max1);
    // The two one-leaf trees, the second brought into the first's frame.
    const auto leavesTouch = [&] {
        btVector3 movedMin1, movedMax1;
        btTransformAabb(bare1.bareMin, bare1.bareMax, 0.0f, w0.getWorldTransform().inverse() * w1.getWorldTransform(),
                        movedMin1, movedMax1);
        return TestAabbAgainstAabb2(bare0.bareMin, bare0.bareMax, movedMin1, movedMax1);
    };
    if (touching && leavesTouch()) {
        const btCollisionObjectWrapper part0(&w0, shape0, o0, pose0, -1, 0);
        const btCollisionObjectWrapper part1(&w1, shape1, o1, pose1, -1, 0);
        if (pair.m_algorithm == nullptr) {
            pair.m_algorithm = dispatcher.findAlgorithm(&part0, &part1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        result.setBody0Wrap(&part0);
        result.setBody1Wrap(&part1);
        result.setShapeIdentifiersA(-1, 0);
        result.setShapeIdentifiersB(-1, 0);
        pair.m_algorithm->processCollision(&part0, &part1, info, &result);
    }
    if (!touching) DropAlgorithm(pair, dispatcher);
}

void StepNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto& step = static_cast<StepDispatcher&>(dispatcher);
    if (step.skipTriggers &&
        ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kGroupTrigger) != 0) {
        return;
    }
    if (NothingToTest(pair, step)) return;
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const BodyRecord* bare0 = BareBodyOf(o0);
    const BodyRecord* bare1 = BareBodyOf(o1);
    if (bare0 != nullptr && bare1 != nullptr) {
        BareBodiesNearCallback(pair, step, info, *bare0, *bare1);
    } else if (bare0 != nullptr && !o1->getCollisionShape()->isCompound()) {
        BareBodyNearCallback(pair, step, info, *bare0, true);
    } else if (bare1 != nullptr && !o0->getCollisionShape()->isCompound()) {
        BareBodyNearCallback(pair, step, info, *bare1, false);
    } else {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
}

}  // namespace

StepDispatcher::StepDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    setNearCallback(&StepNearCallback);
}

}  // namespace engine::detail
