#pragma once
// Private to the physics area: contacts of cylinders (wheels).
//
// With a static box (a guide wall, a deck) the contact is worked out against the
// box's faces instead of by Bullet's general convex solver. A wheel rolling
// along a wall of boxes touches one face at a time; the face test is a handful
// of support-point lookups where the general solver runs GJK and EPA. Cases that
// are not plainly a face contact (near an edge or a corner, a moving box) go to
// the general solver.
//
// With a plane (the rail bed) a wheel touches at one point, the lowest of its
// rim, and keeps that one point only: the points of earlier steps turn with the
// wheel, and left in the contact they push a rolling wheel on (a train would
// creep on at half a metre a second when it should come to rest).

#include <btBulletCollisionCommon.h>

namespace engine::detail {

/// The point of a convex shape (with its margin) that reaches furthest against
/// `normal`, in world space: where it presses deepest into a face whose outward
/// normal that is.
inline btVector3 DeepestPoint(const btCollisionObjectWrapper& convex, const btVector3& normal) {
    const btTransform& pose = convex.getWorldTransform();
    const auto& shape = *static_cast<const btConvexShape*>(convex.getCollisionShape());
    return pose(shape.localGetSupportingVertex(pose.getBasis().transpose() * -normal));
}

/// What the two algorithms share: the contact manifold (their own, or the one
/// of the compound shape they work for).
class ManifoldAlgorithm : public btActivatingCollisionAlgorithm {
public:
    ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1);
    ~ManifoldAlgorithm() override;
    ManifoldAlgorithm(const ManifoldAlgorithm&) = delete;
    ManifoldAlgorithm& operator=(const ManifoldAlgorithm&) = delete;

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

protected:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};

class CylinderBoxAlgorithm : public ManifoldAlgorithm {
public:
    CylinderBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                         const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc* general);
    ~CylinderBoxAlgorithm() override;
    CylinderBoxAlgorithm(const CylinderBoxAlgorithm&) = delete;
    CylinderBoxAlgorithm& operator=(const CylinderBoxAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    /// Makes the algorithm for cylinder–box pairs; `general` is the creator it
    /// hands the other cases to (Bullet's convex–convex one).
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* generalFunc) : general(generalFunc) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionAlgorithmCreateFunc* general;
    };

private:
    /// Adds the contact of a plain face case; false when the general solver must decide.
    bool FaceContact(const btCollisionObjectWrapper* cylinder, const btCollisionObjectWrapper* box, bool boxIsBody1,
                     btManifoldResult& result);

    btCollisionAlgorithmCreateFunc* generalFunc_;
    btCollisionAlgorithm* general_ = nullptr;  ///< made on first use, shares the manifold
};

class CylinderPlaneAlgorithm : public ManifoldAlgorithm {
public:
    using ManifoldAlgorithm::ManifoldAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };
};

}  // namespace engine::detail
