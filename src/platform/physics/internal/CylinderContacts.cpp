#include "platform/physics/internal/CylinderContacts.h"

#include <cmath>

#include "platform/physics/internal/Manifolds.h"
#include "platform/physics/internal/StaticSeams.h"

namespace engine::detail {

namespace {

/// How far (metres) a contact point may lie beyond the edge of the face it is
/// taken on before the general solver decides instead.
constexpr btScalar kEdgeSlack = 0.01f;
/// Cosine of the largest tilt (about 2.5°) between a cylinder's axis and a face
/// normal at which its flat end still counts as lying flat on the face.
constexpr btScalar kFlatEnd = 0.999f;

}  // namespace

ManifoldAlgorithm::ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                     const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(ci.m_manifold) {
    if (manifold_ == nullptr) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

ManifoldAlgorithm::~ManifoldAlgorithm() {
    if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
}

void ManifoldAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (ownManifold_) manifolds.push_back(manifold_);
}

CylinderBoxAlgorithm::CylinderBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           btCollisionAlgorithmCreateFunc* general)
    : ManifoldAlgorithm(ci, body0, body1), generalFunc_(general) {}

CylinderBoxAlgorithm::~CylinderBoxAlgorithm() {
    if (general_ != nullptr) {
        general_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(general_);
    }
}

void CylinderBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                            const btDispatcherInfo& info, btManifoldResult* result) {
    result->setPersistentManifold(manifold_);
    const bool boxIsBody1 = body1->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* cylinder = boxIsBody1 ? body0 : body1;
    const btCollisionObjectWrapper* box = boxIsBody1 ? body1 : body0;
    if (!box->getCollisionObject()->isStaticObject() || !FaceContact(cylinder, box, boxIsBody1, *result)) {
        if (general_ == nullptr) {
            btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
            ci.m_manifold = manifold_;
            general_ = generalFunc_->CreateCollisionAlgorithm(ci, body0, body1);
        }
        general_->processCollision(body0, body1, info, result);
    }
    if (ownManifold_) RefreshContactPoints(*result);
}

bool CylinderBoxAlgorithm::FaceContact(const btCollisionObjectWrapper* cylinderWrap,
                                       const btCollisionObjectWrapper* boxWrap, bool boxIsBody1,
                                       btManifoldResult& result) {
    const auto& cylinder = *static_cast<const btCylinderShape*>(cylinderWrap->getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& cylinderPose = cylinderWrap->getWorldTransform();
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btVector3 half = box.getHalfExtentsWithMargin();
    const int covered = CoveredFacesOf(boxWrap->getCollisionObject());

    // The open face along whose normal the cylinder reaches least far into the
    // box: the separating or least-penetrating face.
    btScalar best = -BT_LARGE_FLOAT;
    int bestAxis = -1;
    bool bestPositive = false;
    btVector3 bestDeepest;
    for (int axis = 0; axis < 3; ++axis) {
        const btVector3 faceNormal = boxPose.getBasis().getColumn(axis);
        for (bool positive : {false, true}) {
            if ((covered & CoveredFaceBit(axis, positive)) != 0) continue;
            const btVector3 n = positive ? faceNormal : -faceNormal;
            const btVector3 deepest = DeepestPoint(*cylinderWrap, n);
            const btScalar distance = (deepest - boxPose.getOrigin()).dot(n) - half[axis];
            if (distance > best) {
                best = distance;
                bestAxis = axis;
                bestPositive = positive;
                bestDeepest = deepest;
            }
        }
    }
    if (bestAxis < 0) return false;
    if (best > manifold_->getContactBreakingThreshold()) return true;  // apart along that face: no contact

    const btVector3 n = bestPositive ? boxPose.getBasis().getColumn(bestAxis) : -boxPose.getBasis().getColumn(bestAxis);
    // Where the contact sits: the deepest point, or for a flat end lying on the
    // face the middle of that end (the deepest point of a flat end is an
    // arbitrary point of its rim).
    btVector3 at = bestDeepest;
    const int up = cylinder.getUpAxis();
    const btVector3 axisDir = cylinderPose.getBasis().getColumn(up);
    const btScalar along = axisDir.dot(n);
    if (std::fabs(along) > kFlatEnd) {
        const btScalar halfHeight = cylinder.getHalfExtentsWithMargin()[up];
        at = cylinderPose.getOrigin() + axisDir * (along > 0.0f ? -halfHeight : halfHeight);
    }
    // Only a point over the face itself (or over a face covered by a
    // neighbouring box) is a plain face contact; near an open edge the general
    // solver finds the right normal.
    const btVector3 local = boxPose.invXform(at);
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == bestAxis) continue;
        const bool positive = local[axis] > 0.0f;
        if (std::fabs(local[axis]) > half[axis] + kEdgeSlack && (covered & CoveredFaceBit(axis, positive)) == 0) {
            return false;
        }
    }
    const btVector3 onFace = at - n * ((at - boxPose.getOrigin()).dot(n) - half[bestAxis]);
    if (boxIsBody1) {
        result.addContactPoint(n, onFace, best);
    } else {
        result.addContactPoint(-n, onFace + n * best, best);
    }
    return true;
}

btCollisionAlgorithm* CylinderBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                                 const btCollisionObjectWrapper* body0,
                                                                                 const btCollisionObjectWrapper* body1) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CylinderBoxAlgorithm));
    return new (memory) CylinderBoxAlgorithm(ci, body0, body1, general);
}

void CylinderPlaneAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                              btManifoldResult* result) {
    result->setPersistentManifold(manifold_);
    const bool planeIsBody1 = body1->getCollisionShape()->getShapeType() == STATIC_PLANE_PROXYTYPE;
    const btCollisionObjectWrapper* cylinderWrap = planeIsBody1 ? body0 : body1;
    const btCollisionObjectWrapper* planeWrap = planeIsBody1 ? body1 : body0;
    const auto& plane = *static_cast<const btStaticPlaneShape*>(planeWrap->getCollisionShape());
    const btTransform& planePose = planeWrap->getWorldTransform();
    const btVector3 n = planePose.getBasis() * plane.getPlaneNormal();
    const btVector3 lowest = DeepestPoint(*cylinderWrap, n);
    const btScalar distance = (lowest - planePose(plane.getPlaneNormal() * plane.getPlaneConstant())).dot(n);
    if (distance < manifold_->getContactBreakingThreshold()) {
        const btVector3 onPlane = lowest - n * distance;
        // Keep only the point of an earlier step nearest to this one (it is
        // refreshed, with the impulse it carried) and drop the others.
        const btVector3 onCylinder = cylinderWrap->getCollisionObject()->getWorldTransform().invXform(lowest);
        const bool cylinderIsA = manifold_->getBody0() == cylinderWrap->getCollisionObject();
        int keep = -1;
        btScalar nearest = BT_LARGE_FLOAT;
        for (int i = 0; i < manifold_->getNumContacts(); ++i) {
            const btManifoldPoint& cp = manifold_->getContactPoint(i);
            const btScalar d2 = ((cylinderIsA ? cp.m_localPointA : cp.m_localPointB) - onCylinder).length2();
            if (d2 < nearest) {
                nearest = d2;
                keep = i;
            }
        }
        for (int i = manifold_->getNumContacts() - 1; i >= 0; --i) {
            if (i != keep) manifold_->removeContactPoint(i);
        }
        if (planeIsBody1) {
            result->addContactPoint(n, onPlane, distance);
        } else {
            result->addContactPoint(-n, lowest, distance);
        }
    } else {
        manifold_->clearManifold();
    }
    if (ownManifold_) RefreshContactPoints(*result);
}

btCollisionAlgorithm* CylinderPlaneAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CylinderPlaneAlgorithm));
    return new (memory) CylinderPlaneAlgorithm(ci, body0, body1);
}

}  // namespace engine::detail
