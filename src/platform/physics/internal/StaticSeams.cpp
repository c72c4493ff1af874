#include "platform/physics/internal/StaticSeams.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/CylinderContacts.h"

namespace engine::detail {

namespace {

/// The static boxes whose bounds overlap a region.
struct StaticBoxesIn : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (IsStaticBox(*o)) found.push_back(const_cast<btCollisionObject*>(o));
        return true;
    }
    std::vector<btCollisionObject*> found;
};

bool InsideBox(const btCollisionObject& box, const btVector3& point, btScalar slack) {
    const btVector3 p = box.getWorldTransform().invXform(point);
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    return std::fabs(p.x()) <= half.x() + slack && std::fabs(p.y()) <= half.y() + slack &&
           std::fabs(p.z()) <= half.z() + slack;
}

}  // namespace

bool IsStaticSolid(const btCollisionObject& o) {
    return o.isStaticObject() && (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0 &&
           o.getUserIndex() == kKindCollider;
}

bool IsStaticBox(const btCollisionObject& o) {
    return IsStaticSolid(o) && o.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

int CoveredFaces(const btCollisionObject& box, const std::vector<btCollisionObject*>& others) {
    constexpr btScalar kSlack = 0.001f;   // metres
    constexpr btScalar kCorner = 0.9f;    // how far towards its corners a face is tested
    const btTransform& pose = box.getWorldTransform();
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    int covered = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (bool positive : {false, true}) {
            btVector3 centre(0, 0, 0);
            centre[axis] = positive ? half[axis] : -half[axis];
            bool inside = true;
            for (int k = 0; k < 5 && inside; ++k) {
                btVector3 local = centre;
                if (k > 0) {
                    local[u] = kCorner * ((k & 1) != 0 ? half[u] : -half[u]);
                    local[v] = kCorner * ((k & 2) != 0 ? half[v] : -half[v]);
                }
                const btVector3 p = pose(local);
                inside = std::any_of(others.begin(), others.end(), [&](const btCollisionObject* other) {
                    return other != &box && InsideBox(*other, p, kSlack);
                });
            }
            if (inside) covered |= CoveredFaceBit(axis, positive);
        }
    }
    return covered;
}

void StaticSeams::Note(const btCollisionObject& o) {
    if (!IsStaticSolid(o)) return;
    btVector3 lo;
    btVector3 hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    changes_.emplace_back(lo, hi);
}

void StaticSeams::Update(btBroadphaseInterface& broadphase) {
    if (changes_.empty()) return;
    StaticBoxesIn near;
    const btVector3 reach(0.01f, 0.01f, 0.01f);
    for (const auto& [lo, hi] : changes_) broadphase.aabbTest(lo - reach, hi + reach, near);
    changes_.clear();
    std::sort(near.found.begin(), near.found.end());
    near.found.erase(std::unique(near.found.begin(), near.found.end()), near.found.end());
    for (btCollisionObject* box : near.found) {
        // Every box that can hold a point of this one's faces touches its bounds.
        StaticBoxesIn neighbours;
        btVector3 lo;
        btVector3 hi;
        box->getCollisionShape()->getAabb(box->getWorldTransform(), lo, hi);
        const btVector3 slack(0.001f, 0.001f, 0.001f);
        broadphase.aabbTest(lo - slack, hi + slack, neighbours);
        const int covered = CoveredFaces(*box, neighbours.found);
        box->setUserIndex2(covered);
        const int flags = box->getCollisionFlags();
        box->setCollisionFlags(covered != 0 ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK
                                            : flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
}

bool MoveOffCoveredFaces(btManifoldPoint& cp, const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* other,
                         bool boxIsB) {
    const int covered = CoveredFacesOf(box->getCollisionObject());
    if (covered == 0 || !other->getCollisionShape()->isConvex()) return false;
    const btTransform& boxPose = box->getWorldTransform();
    const btBoxShape& shape = *static_cast<const btBoxShape*>(box->getCollisionShape());
    const btVector3 worldNormal = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    btVector3 n = boxPose.getBasis().transpose() * worldNormal;
    bool moved = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (n[axis] != 0.0f && (covered & CoveredFaceBit(axis, n[axis] > 0.0f)) != 0) {
            n[axis] = 0.0f;
            moved = true;
        }
    }
    if (!moved) return false;
    if (n.length2() < 0.1f) {
        // Straight into a covered face: take the open face that the other shape's
        // centre lies furthest beyond.
        const btVector3 c = boxPose.invXform(other->getWorldTransform().getOrigin());
        const btVector3 half = shape.getHalfExtentsWithMargin();
        btScalar best = -BT_LARGE_FLOAT;
        for (int axis = 0; axis < 3; ++axis) {
            for (bool positive : {false, true}) {
                if ((covered & CoveredFaceBit(axis, positive)) != 0) continue;
                const btScalar beyond = (positive ? c[axis] : -c[axis]) - half[axis];
                if (beyond > best) {
                    best = beyond;
                    n = btVector3(0, 0, 0);
                    n[axis] = positive ? 1.0f : -1.0f;
                }
            }
        }
        if (best == -BT_LARGE_FLOAT) return false;
    }
    n.normalize();
    const btVector3 nWorld = boxPose.getBasis() * n;
    // Depth along the new normal: the other shape's deepest point against the box's face plane.
    const btVector3 onOther = DeepestPoint(*other, nWorld);
    const btVector3 onBox = boxPose(shape.localGetSupportingVertex(n));
    const btScalar distance = (onOther - onBox).dot(nWorld);
    const btVector3 onBoxFace = onOther - nWorld * distance;
    cp.m_distance1 = distance;
    if (boxIsB) {
        cp.m_normalWorldOnB = nWorld;
        cp.m_positionWorldOnA = onOther;
        cp.m_positionWorldOnB = onBoxFace;
    } else {
        cp.m_normalWorldOnB = -nWorld;
        cp.m_positionWorldOnA = onBoxFace;
        cp.m_positionWorldOnB = onOther;
    }
    const btCollisionObject* a = boxIsB ? other->getCollisionObject() : box->getCollisionObject();
    const btCollisionObject* b = boxIsB ? box->getCollisionObject() : other->getCollisionObject();
    cp.m_localPointA = a->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = b->getWorldTransform().invXform(cp.m_positionWorldOnB);
    return true;
}

}  // namespace engine::detail
