#pragma once
// Private to the physics area: the constraint solver of a world's step.
//
// Bullet's sequential impulse solver, with the rows of the joints and of plain
// contacts (and their friction) set up and the passes over the rows (the
// shuffle of their order, each row's impulse, the pushes out of penetration)
// done here instead of through its per-row function calls: the same rows in the
// same order with the same arithmetic, so that a world steps to the same bit as
// with Bullet's own code, for fewer instructions.

#include <btBulletDynamicsCommon.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {

class StepSolver : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    void convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) override;
    void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info,
                                                       btIDebugDraw* debugDrawer) override;

private:
#if defined(__SSE2__)
    /// Whether a manifold's contacts use none of the options (rolling or anisotropic
    /// friction, a contact's own stiffness, friction anchors, other friction modes)
    /// that ConvertPlainContacts leaves to Bullet.
    static bool PlainContacts(const btPersistentManifold& manifold, const btContactSolverInfo& info);
    /// Bullet's convertContact for such a manifold: the rows of its contacts and of
    /// their friction, in Bullet's arithmetic to the bit, four lanes at a time.
    void ConvertPlainContacts(btPersistentManifold& manifold, const btContactSolverInfo& info);
    /// Bullet's setupFrictionConstraint without a target speed, slip or anchor.
    void SetUpFrictionRow(btSolverConstraint& f, __m128 axis, int idA, int idB, const btManifoldPoint& cp,
                          __m128 relPos1, __m128 relPos2, btScalar relaxation);
#endif
    /// One pass over the rows; `kFree`: every body moves freely (factors of one).
    template <bool kFree>
    btScalar Pass(int iteration, btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info);
    /// The passes of pushes out of penetration.
    template <bool kFree>
    void Push(const btContactSolverInfo& info);
    /// The rows of one joint: its own part of them (getInfo2), then each row's
    /// share of the bodies' masses and its target impulse, as Bullet's convertJoint.
    void SetUpJointRows(btSolverConstraint* rows, btTypedConstraint& joint, const btTypedConstraint::btConstraintInfo1& info1,
                        int bodyA, int bodyB, const btContactSolverInfo& info);
    /// Bullet's shuffle of `order`: each entry swapped with one drawn from those before it.
    void Shuffle(btAlignedObjectArray<int>& order, int count);
    template <int kFolds>
    void ShuffleRange(btAlignedObjectArray<int>& order, int from, int to);
    /// A number in [0, n) from the solver's generator, as Bullet's btRandInt2
    /// draws it for an n that takes `kFolds` of its folds.
    template <int kFolds>
    int RandomBelow(int n);

    /// Every body of the solve under way moves freely: linear and angular factors
    /// of one, whose products the rows then leave out (they change no bit).
    bool free_ = false;
};

}  // namespace engine::detail
