#include "platform/physics/internal/Solver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {

namespace {

#if defined(__SSE2__)

// Rows worked out four lanes at a time. Each lane takes the very operations the
// scalar code does, in the same order (a dot product adds x, then y, then z), so
// the results are the same to the bit; the fourth lane of the solver's vectors
// is zero throughout and stays zero.

inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

inline float Dot(__m128 x, __m128 y) {
    const __m128 p = _mm_mul_ps(x, y);
    const __m128 sum = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(sum, _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2))));
}

/// How far the row's bodies are from meeting it: its impulse change before limits.
inline btScalar Unmet(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar deltaImpulse = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    const btScalar deltaVel1Dotn = Dot(Load(c.m_contactNormal1), Load(a.internalGetDeltaLinearVelocity())) +
                                   Dot(Load(c.m_relpos1CrossNormal), Load(a.internalGetDeltaAngularVelocity()));
    const btScalar deltaVel2Dotn = Dot(Load(c.m_contactNormal2), Load(b.internalGetDeltaLinearVelocity())) +
                                   Dot(Load(c.m_relpos2CrossNormal), Load(b.internalGetDeltaAngularVelocity()));
    deltaImpulse -= deltaVel1Dotn * c.m_jacDiagABInv;
    deltaImpulse -= deltaVel2Dotn * c.m_jacDiagABInv;
    return deltaImpulse;
}

/// A body's share of a row's impulse: its velocity changes, as btSolverBody::internalApplyImpulse makes them.
inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
    if (body.m_originalBody == nullptr) return;
    const __m128 i = _mm_set1_ps(impulse);
    btVector3& linear = body.internalGetDeltaLinearVelocity();
    btVector3& turn = body.internalGetDeltaAngularVelocity();
    const __m128 push = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.internalGetInvMass())), i),
                                   Load(body.m_linearFactor));
    _mm_storeu_ps(linear.m_floats, _mm_add_ps(Load(linear), push));
    const __m128 twist = _mm_mul_ps(Load(angular), _mm_mul_ps(i, Load(body.m_angularFactor)));
    _mm_storeu_ps(turn.m_floats, _mm_add_ps(Load(turn), twist));
}

#else

inline btScalar Unmet(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar deltaImpulse = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
    const btScalar deltaVel1Dotn = c.m_contactNormal1.dot(a.internalGetDeltaLinearVelocity()) +
                                   c.m_relpos1CrossNormal.dot(a.internalGetDeltaAngularVelocity());
    const btScalar deltaVel2Dotn = c.m_contactNormal2.dot(b.internalGetDeltaLinearVelocity()) +
                                   c.m_relpos2CrossNormal.dot(b.internalGetDeltaAngularVelocity());
    deltaImpulse -= deltaVel1Dotn * c.m_jacDiagABInv;
    deltaImpulse -= deltaVel2Dotn * c.m_jacDiagABInv;
    return deltaImpulse;
}

inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
    body.internalApplyImpulse(normal * body.internalGetInvMass(), angular, impulse);
}

#endif

/// One row's impulse between two bodies, kept within the row's limits (a joint
/// row, a contact's friction); the residual it leaves, as Bullet measures it.
inline btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar deltaImpulse = Unmet(a, b, c);
    const btScalar sum = btScalar(c.m_appliedImpulse) + deltaImpulse;
    if (sum < c.m_lowerLimit) {
        deltaImpulse = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (sum > c.m_upperLimit) {
        deltaImpulse = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    Apply(a, c.m_contactNormal1, c.m_angularComponentA, deltaImpulse);
    Apply(b, c.m_contactNormal2, c.m_angularComponentB, deltaImpulse);
    return static_cast<btScalar>(deltaImpulse * (1. / c.m_jacDiagABInv));
}

/// A contact's row: an impulse that only ever pushes the bodies apart.
inline btScalar SolveContactRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar deltaImpulse = Unmet(a, b, c);
    const btScalar sum = btScalar(c.m_appliedImpulse) + deltaImpulse;
    if (sum < c.m_lowerLimit) {
        deltaImpulse = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    Apply(a, c.m_contactNormal1, c.m_angularComponentA, deltaImpulse);
    Apply(b, c.m_contactNormal2, c.m_angularComponentB, deltaImpulse);
    return static_cast<btScalar>(deltaImpulse * (1. / c.m_jacDiagABInv));
}

/// A contact's push out of penetration (split impulse: moves the bodies apart without adding momentum).
inline btScalar SolvePenetrationRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar deltaImpulse = 0.f;
    if (c.m_rhsPenetration) {
        deltaImpulse = c.m_rhsPenetration - btScalar(c.m_appliedPushImpulse) * c.m_cfm;
        const btScalar deltaVel1Dotn = c.m_contactNormal1.dot(a.internalGetPushVelocity()) +
                                       c.m_relpos1CrossNormal.dot(a.internalGetTurnVelocity());
        const btScalar deltaVel2Dotn = c.m_contactNormal2.dot(b.internalGetPushVelocity()) +
                                       c.m_relpos2CrossNormal.dot(b.internalGetTurnVelocity());
        deltaImpulse -= deltaVel1Dotn * c.m_jacDiagABInv;
        deltaImpulse -= deltaVel2Dotn * c.m_jacDiagABInv;
        const btScalar sum = btScalar(c.m_appliedPushImpulse) + deltaImpulse;
        if (sum < c.m_lowerLimit) {
            deltaImpulse = c.m_lowerLimit - c.m_appliedPushImpulse;
            c.m_appliedPushImpulse = c.m_lowerLimit;
        } else {
            c.m_appliedPushImpulse = sum;
        }
        a.internalApplyPushImpulse(c.m_contactNormal1 * a.internalGetInvMass(), c.m_angularComponentA, deltaImpulse);
        b.internalApplyPushImpulse(c.m_contactNormal2 * b.internalGetInvMass(), c.m_angularComponentB, deltaImpulse);
    }
    return static_cast<btScalar>(deltaImpulse * (1. / c.m_jacDiagABInv));
}

}  // namespace

int StepSolver::RandomBelow(int n) {
    const unsigned long un = static_cast<unsigned long>(n);
    m_btSeed2 = (1664525L * m_btSeed2 + 1013904223L) & 0xffffffff;
    unsigned long r = m_btSeed2;
    // Folded down to the bits that n needs, as Bullet does.
    if (un <= 0x00010000UL) {
        r ^= (r >> 16);
        if (un <= 0x00000100UL) {
            r ^= (r >> 8);
            if (un <= 0x00000010UL) {
                r ^= (r >> 4);
                if (un <= 0x00000004UL) {
                    r ^= (r >> 2);
                    if (un <= 0x00000002UL) r ^= (r >> 1);
                }
            }
        }
    }
    return static_cast<int>(r % un);
}

void StepSolver::Shuffle(btAlignedObjectArray<int>& order, int count) {
    for (int j = 0; j < count; ++j) {
        const int tmp = order[j];
        const int swapi = RandomBelow(j + 1);
        order[j] = order[swapi];
        order[swapi] = tmp;
    }
}

btScalar StepSolver::solveSingleIteration(int iteration, btCollisionObject** /*bodies*/, int /*numBodies*/,
                                          btPersistentManifold** /*manifolds*/, int /*numManifolds*/,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* /*debugDrawer*/) {
    btScalar leastSquaresResidual = 0.f;
    const int numJointRows = m_tmpSolverNonContactConstraintPool.size();
    const int numContactRows = m_tmpSolverContactConstraintPool.size();
    const int numFrictionRows = m_tmpSolverContactFrictionConstraintPool.size();
    const bool contactsToo = iteration < info.m_numIterations;
    if ((info.m_solverMode & SOLVER_RANDMIZE_ORDER) != 0) {
        Shuffle(m_orderNonContactConstraintPool, numJointRows);
        if (contactsToo) {
            Shuffle(m_orderTmpConstraintPool, numContactRows);
            Shuffle(m_orderFrictionConstraintPool, numFrictionRows);
        }
    }
    btSolverBody* solverBodies = m_tmpSolverBodyPool.size() > 0 ? &m_tmpSolverBodyPool[0] : nullptr;
    for (int j = 0; j < numJointRows; ++j) {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        if (iteration < row.m_overrideNumSolverIterations) {
            const btScalar residual = SolveRow(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
            leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
        }
    }
    if (!contactsToo) return leastSquaresResidual;

    // Constraints that solve themselves (none of the kinds this engine makes but
    // the cone twist does) have their turn here.
    for (int j = 0; j < numConstraints; ++j) {
        btTypedConstraint& c = *constraints[j];
        if (!c.isEnabled() || c.getConstraintType() != CONETWIST_CONSTRAINT_TYPE) continue;
        const int a = getOrInitSolverBody(c.getRigidBodyA(), info.m_timeStep);
        const int b = getOrInitSolverBody(c.getRigidBodyB(), info.m_timeStep);
        c.solveConstraintObsolete(m_tmpSolverBodyPool[a], m_tmpSolverBodyPool[b], info.m_timeStep);
    }
    // Contacts first, then their friction, each within the friction times its contact's impulse.
    for (int j = 0; j < numContactRows; ++j) {
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        const btScalar residual =
            SolveContactRow(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
        leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
    }
    for (int j = 0; j < numFrictionRows; ++j) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const btScalar totalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (totalImpulse > btScalar(0)) {
            row.m_lowerLimit = -(row.m_friction * totalImpulse);
            row.m_upperLimit = row.m_friction * totalImpulse;
            const btScalar residual = SolveRow(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
            leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
        }
    }
    const int numRollingRows = m_tmpSolverContactRollingFrictionConstraintPool.size();
    for (int j = 0; j < numRollingRows; ++j) {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[j];
        const btScalar totalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (totalImpulse > btScalar(0)) {
            btScalar magnitude = row.m_friction * totalImpulse;
            if (magnitude > row.m_friction) magnitude = row.m_friction;
            row.m_lowerLimit = -magnitude;
            row.m_upperLimit = magnitude;
            const btScalar residual = SolveRow(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
            leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
        }
    }
    return leastSquaresResidual;
}

void StepSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** /*bodies*/, int /*numBodies*/,
                                                               btPersistentManifold** /*manifolds*/,
                                                               int /*numManifolds*/, btTypedConstraint** /*constraints*/,
                                                               int /*numConstraints*/, const btContactSolverInfo& info,
                                                               btIDebugDraw* /*debugDrawer*/) {
    if (!info.m_splitImpulse) return;
    const int numContactRows = m_tmpSolverContactConstraintPool.size();
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        btScalar leastSquaresResidual = 0.f;
        for (int j = 0; j < numContactRows; ++j) {
            const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
            const btScalar residual = SolvePenetrationRow(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                          m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
            leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
        }
        if (leastSquaresResidual <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) break;
    }
}

}  // namespace engine::detail
