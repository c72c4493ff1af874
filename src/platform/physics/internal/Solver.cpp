/*
 * Solves one step's joints and contacts on top of Bullet's sequential impulse solver, with the row
 * arithmetic done in four-lane vectors where SSE2 is present. convertJoints and convertContacts
 * turn joints and manifolds into rows in the base solver's pools; a row names its two bodies by
 * index into m_tmpSolverBodyPool. The iterations then visit the rows through the order arrays, and
 * every change of impulse goes straight into the bodies' delta (or push) velocities, so the next
 * row already sees it. free_ is settled after setup and before the first iteration, and it picks
 * the template version used by both the velocity passes and the penetration passes. Float sums
 * keep a fixed order throughout, because regrouping them could change the rounding and so the
 * simulation.
 */
#include "platform/physics/internal/Solver.h"

#include "platform/physics/internal/Lanes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {

namespace {

// The rows are worked out in the passes' own loops.
#if defined(__GNUC__)
#define ROW_INLINE inline __attribute__((always_inline))
#else
// Plain `inline` is only a hint to the compiler: calls may remain in the loops, but the results do
// not depend on it.
#define ROW_INLINE inline
#endif

#if defined(__SSE2__)

// Rows worked out four lanes at a time (see Lanes.h); the fourth lane of the
// solver's vectors is zero throughout and stays zero.

/// How far the row's bodies, moving at the given velocity changes, are from
/// meeting it: the change of `applied` it calls for before limits. Its four dot
/// products are worked out side by side, lane i adding the x, y and z of the
/// i-th product in that order.
ROW_INLINE btScalar Unmet(const btSolverConstraint& c, btScalar rhs, btScalar applied, const btVector3& linearA,
                          const btVector3& angularA, const btVector3& linearB, const btVector3& angularB) {
    // Softness first: the impulse already applied takes its share off the target. With a right
    // side of 2, 5 applied and a cfm of 0.1 the row asks for 1.5 before the bodies' motion is
    // counted.
    btScalar deltaImpulse = rhs - applied * c.m_cfm;
    __m128 p0 = _mm_mul_ps(Load(c.m_contactNormal1), Load(linearA));
    __m128 p1 = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(angularA));
    __m128 p2 = _mm_mul_ps(Load(c.m_contactNormal2), Load(linearB));
    __m128 p3 = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(angularB));
    // The transpose turns four products of x, y, z, w into p0 with the four x parts, p1 with the y
    // parts, p2 with the z parts and p3 with the fourth lanes. p3 is left out of the sum below,
    // which is right only while those lanes carry nothing.
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    const __m128 dots = _mm_add_ps(_mm_add_ps(p0, p1), p2);
    // Lane 0: body A's share of the row's velocity, lane 2: body B's.
    const __m128 shares = _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 3, 0, 1)));
    // Swapping neighbours and adding has paired the dot products: 1, 2, 3, 4 become 3, 3, 7, 7.
    // The two shares are scaled here and then subtracted one after the other, not summed first,
    // which is the grouping of the scalar version too.
    const __m128 scaled = _mm_mul_ps(shares, _mm_set1_ps(c.m_jacDiagABInv));
    deltaImpulse -= _mm_cvtss_f32(scaled);
    // _mm_movehl_ps brings lane 2 down to lane 0, where _mm_cvtss_f32 can read body B's share.
    deltaImpulse -= _mm_cvtss_f32(_mm_movehl_ps(scaled, scaled));
    return deltaImpulse;
}

/// A body's share of a row's impulse: the changes of its velocities `linear` and
/// `turn`, as btSolverBody::internalApplyImpulse (or ...PushImpulse) makes them.
/// For a body that moves freely (`kFree`: linear and angular factors of one) the
/// products with the factors, which change no bit, are left out.
template <bool kFree>
ROW_INLINE void Apply(const btSolverBody& body, btVector3& linear, btVector3& turn, const btVector3& normal,
                      const btVector3& angular, btScalar impulse) {
    // A solver body with no rigid body behind it keeps its velocities, so the impulse moves the
    // other body alone.
    if (body.m_originalBody == nullptr) return;
    const __m128 i = _mm_set1_ps(impulse);
    // Multiplied in the order normal, inverse mass, impulse and then factor, as in the scalar
    // version; another grouping could round differently. The inverse mass is a vector here, one
    // value for each axis.
    __m128 push = _mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), i);
    if constexpr (!kFree) push = _mm_mul_ps(push, Load(body.m_linearFactor));
    // `linear` and `turn` are members of this same body, picked by the caller: the delta
    // velocities for ordinary rows and the warm start, the push velocities for penetration. That
    // is why they come as separate references beside a const body.
    _mm_storeu_ps(linear.m_floats, _mm_add_ps(Load(linear), push));
    const __m128 twist = kFree ? _mm_mul_ps(Load(angular), i) : _mm_mul_ps(Load(angular), _mm_mul_ps(i, Load(body.m_angularFactor)));
    _mm_storeu_ps(turn.m_floats, _mm_add_ps(Load(turn), twist));
}

/// Whether a body moves freely: linear and angular factors of one (and a zero fourth lane).
bool MovesFreely(const btSolverBody& body) {
    // The comparison is exact and covers all four lanes, hence the zero in the fourth. A body kept
    // from turning about x has an angular factor of (0, 1, 1): lane 0 fails, the mask is 0xe
    // instead of 0xf, and the body does not count as free.
    const __m128 one = _mm_setr_ps(1.0f, 1.0f, 1.0f, 0.0f);
    const __m128 same = _mm_and_ps(_mm_cmpeq_ps(Load(body.m_linearFactor), one), _mm_cmpeq_ps(Load(body.m_angularFactor), one));
    return _mm_movemask_ps(same) == 0xf;
}

#else

// Gives builds without SSE2 the same name for the product, so that SetUpJointRows is written once
// for both.
inline btVector3 Times(const btMatrix3x3& m, const btVector3& v) { return m * v; }

// Scalar counterpart of the lane version: each body's two dot products are added first, then the
// two scaled shares are taken off in turn.
ROW_INLINE btScalar Unmet(const btSolverConstraint& c, btScalar rhs, btScalar applied, const btVector3& linearA,
                          const btVector3& angularA, const btVector3& linearB, const btVector3& angularB) {
    btScalar deltaImpulse = rhs - applied * c.m_cfm;
    const btScalar deltaVel1Dotn = c.m_contactNormal1.dot(linearA) + c.m_relpos1CrossNormal.dot(angularA);
    const btScalar deltaVel2Dotn = c.m_contactNormal2.dot(linearB) + c.m_relpos2CrossNormal.dot(angularB);
    deltaImpulse -= deltaVel1Dotn * c.m_jacDiagABInv;
    deltaImpulse -= deltaVel2Dotn * c.m_jacDiagABInv;
    return deltaImpulse;
}

// kFree is not consulted here: the factors are multiplied in either way, so both instantiations
// give the same result.
template <bool kFree>
ROW_INLINE void Apply(const btSolverBody& body, btVector3& linear, btVector3& turn, const btVector3& normal,
                      const btVector3& angular, btScalar impulse) {
    if (body.m_originalBody == nullptr) return;
    linear += normal * body.m_invMass * impulse * body.m_linearFactor;
    turn += angular * (impulse * body.m_angularFactor);
}

// Answering false sends builds without SSE2 to the general versions of the passes as soon as there
// is a body. With no body at all free_ stays true, which changes nothing, as Apply ignores kFree
// in these builds.
bool MovesFreely(const btSolverBody& /*body*/) { return false; }

#endif

/// The dot products a joint row's setup adds up: its four terms of the bodies'
/// share of its mass (linear A, angular A, linear B, angular B) and its four
/// terms of the bodies' velocity along it.
struct RowTerms {
    // SetUpJointRows adds these four one at a time from the left, so the order of the entries is
    // part of the result.
    float mass[4];
    // Added in pairs instead: entries 0 and 1 make body A's velocity along the row, 2 and 3 body
    // B's, and then the two are summed.
    float velocity[4];
};

// `turnA` and `turnB` have to be the inverse inertia times the row's angular parts, before the
// angular factors are multiplied in, and the row's normals and angular parts must already be
// filled. A normal of (1, 0, 0) and an inverse mass of 0.5 give 0.5 for the first mass term.
inline RowTerms TermsOf(const btSolverConstraint& c, const btVector3& turnA, const btVector3& turnB, btScalar invMassA,
                        btScalar invMassB, const btVector3& linearA, const btVector3& angularA,
                        const btVector3& linearB, const btVector3& angularB) {
#if defined(__SSE2__)
    const __m128 n1 = Load(c.m_contactNormal1), r1 = Load(c.m_relpos1CrossNormal);
    const __m128 n2 = Load(c.m_contactNormal2), r2 = Load(c.m_relpos2CrossNormal);
    RowTerms t;
    _mm_storeu_ps(t.mass, Dots(_mm_mul_ps(n1, _mm_set1_ps(invMassA)), n1, Load(turnA), r1,
                               _mm_mul_ps(n2, _mm_set1_ps(invMassB)), n2, Load(turnB), r2));
    _mm_storeu_ps(t.velocity, Dots(n1, Load(linearA), r1, Load(angularA), n2, Load(linearB), r2, Load(angularB)));
    return t;
#else
    return RowTerms{{(c.m_contactNormal1 * invMassA).dot(c.m_contactNormal1), turnA.dot(c.m_relpos1CrossNormal),
                     (c.m_contactNormal2 * invMassB).dot(c.m_contactNormal2), turnB.dot(c.m_relpos2CrossNormal)},
                    {c.m_contactNormal1.dot(linearA), c.m_relpos1CrossNormal.dot(angularA),
                     c.m_contactNormal2.dot(linearB), c.m_relpos2CrossNormal.dot(angularB)}};
#endif
}

/// One row's impulse between two bodies, kept within the row's limits (a joint
/// row, a contact's friction); the residual it leaves, as Bullet measures it.
/// A contact's own row (`kCapped` false) only ever pushes the bodies apart: it
/// has a lower limit and no upper one.
template <bool kFree, bool kCapped = true>
ROW_INLINE btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    // The velocities passed are the changes gathered so far in this solve. The bodies' velocities
    // from before it are already part of m_rhs, put there when the row was set up.
    btScalar deltaImpulse = Unmet(c, c.m_rhs, btScalar(c.m_appliedImpulse), a.m_deltaLinearVelocity,
                                  a.m_deltaAngularVelocity, b.m_deltaLinearVelocity, b.m_deltaAngularVelocity);
    // The limits hold the total impulse, not this one change. With 3 applied, a change of -5 and a
    // lower limit of 0 the sum is -2, so the change is cut to -3 and the total ends at 0. A later
    // visit may thus take back what an earlier one gave, but no more. The row is const, yet its
    // applied impulse is written: Bullet declares that field mutable.
    const btScalar sum = btScalar(c.m_appliedImpulse) + deltaImpulse;
    if (sum < c.m_lowerLimit) {
        deltaImpulse = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kCapped && sum > c.m_upperLimit) {
        // The same cut from above: with 0.8 applied, 0.5 more wanted and an upper limit of 1, the
        // bodies get 0.2. With kCapped false this branch drops out and the upper limit is not
        // looked at.
        deltaImpulse = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    // Both bodies get the impulse with the same sign, since the row's second normal and angular
    // component already carry body B's direction.
    Apply<kFree>(a, a.m_deltaLinearVelocity, a.m_deltaAngularVelocity, c.m_contactNormal1, c.m_angularComponentA, deltaImpulse);
    Apply<kFree>(b, b.m_deltaLinearVelocity, b.m_deltaAngularVelocity, c.m_contactNormal2, c.m_angularComponentB, deltaImpulse);
    // Dividing by the row's effective mass turns the impulse back into a velocity, so that rows
    // between light and heavy bodies compare: an impulse of 2 with m_jacDiagABInv at 4 leaves a
    // residual of 0.5.
    return static_cast<btScalar>(deltaImpulse * (1. / c.m_jacDiagABInv));
}

/// A contact's push out of penetration (split impulse: moves the bodies apart without adding momentum).
template <bool kFree>
ROW_INLINE btScalar SolvePenetrationRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar deltaImpulse = 0.f;
    // A right side of zero means that the contact has no overlap to be solved this way, either
    // because it is shallow or because split impulse is off. The row is then skipped with a
    // residual of 0.
    if (c.m_rhsPenetration) {
        // The row's geometry is the one SolveRow uses, but the impulse total and the velocities
        // are a separate set. Mixing the two would turn the correction of positions into real
        // motion.
        deltaImpulse = Unmet(c, c.m_rhsPenetration, btScalar(c.m_appliedPushImpulse), a.m_pushVelocity, a.m_turnVelocity,
                             b.m_pushVelocity, b.m_turnVelocity);
        const btScalar sum = btScalar(c.m_appliedPushImpulse) + deltaImpulse;
        // As in SolveRow the limit applies to the total, so a later visit can shrink a push but
        // cannot turn it into a pull.
        if (sum < c.m_lowerLimit) {
            deltaImpulse = c.m_lowerLimit - c.m_appliedPushImpulse;
            c.m_appliedPushImpulse = c.m_lowerLimit;
        } else {
            c.m_appliedPushImpulse = sum;
        }
        Apply<kFree>(a, a.m_pushVelocity, a.m_turnVelocity, c.m_contactNormal1, c.m_angularComponentA, deltaImpulse);
        Apply<kFree>(b, b.m_pushVelocity, b.m_turnVelocity, c.m_contactNormal2, c.m_angularComponentB, deltaImpulse);
    }
    return static_cast<btScalar>(deltaImpulse * (1. / c.m_jacDiagABInv));
}

}  // namespace

// A linear congruential generator: the seed is multiplied, added to and kept to 32 bits, also
// where unsigned long is wider. The remainder leans on the low bits, so each fold mixes higher
// bits into them. From a seed of 0 the next is 0x3C6EF35F; two folds turn the low byte from 0x5F
// into 0x31 and then 0xFE, so a bound of 256 gives 254. `n` must be above zero.
template <int kFolds>
int StepSolver::RandomBelow(int n) {
    const unsigned long un = static_cast<unsigned long>(n);
    m_btSeed2 = (1664525L * m_btSeed2 + 1013904223L) & 0xffffffff;
    unsigned long r = m_btSeed2;
    if constexpr (kFolds >= 1) r ^= (r >> 16);
    if constexpr (kFolds >= 2) r ^= (r >> 8);
    if constexpr (kFolds >= 3) r ^= (r >> 4);
    if constexpr (kFolds >= 4) r ^= (r >> 2);
    if constexpr (kFolds >= 5) r ^= (r >> 1);
    return static_cast<int>(r % un);
}

// Works in three loops: prepare every joint, ask each for its number of rows, then fill the rows.
// The counts have to be complete before the pool is sized, and the pool sized before any row is
// written.
void StepSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
    for (int j = 0; j < numConstraints; ++j) {
        constraints[j]->buildJacobian();
        constraints[j]->internalSetAppliedImpulse(0.0f);
    }
    int totalRows = 0;
    m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
    for (int i = 0; i < numConstraints; ++i) {
        btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
        // Cleared for disabled joints as well, so that a joint which gets no rows does not keep
        // reporting the forces of an earlier step.
        if (btJointFeedback* fb = constraints[i]->getJointFeedback()) {
            fb->m_appliedForceBodyA.setZero();
            fb->m_appliedTorqueBodyA.setZero();
            fb->m_appliedForceBodyB.setZero();
            fb->m_appliedTorqueBodyB.setZero();
        }
        if (constraints[i]->isEnabled()) {
            constraints[i]->getInfo1(&info1);
        } else {
            // A disabled joint takes no room. Counts of 3, 0 and 6 make 9 rows, and the third
            // joint's rows begin at index 3, just where the second's would have.
            info1.m_numConstraintRows = 0;
            info1.nub = 0;
        }
        totalRows += info1.m_numConstraintRows;
    }
    // Sized once for all joints, because SetUpJointRows hands raw pointers into this pool to the
    // joint, and growing it in between could move the rows.
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(totalRows);
    int row = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
        if (info1.m_numConstraintRows != 0) {
            btTypedConstraint& joint = *constraints[i];
            // The bodies are kept as indices, not references: registering a body may grow the pool
            // and move those already in it.
            const int bodyA = getOrInitSolverBody(joint.getRigidBodyA(), info.m_timeStep);
            const int bodyB = getOrInitSolverBody(joint.getRigidBodyB(), info.m_timeStep);
            SetUpJointRows(&m_tmpSolverNonContactConstraintPool[row], joint, info1, bodyA, bodyB, info);
        }
        row += info1.m_numConstraintRows;
    }
}

// Chooses for each manifold between the short way and Bullet's own convertContact. Both append to
// the same pools, so the rows stand in manifold order whichever way was taken, and the passes do
// not tell them apart.
void StepSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) {
    for (int i = 0; i < numManifolds; ++i) {
#if defined(__SSE2__)
        if (PlainContacts(*manifolds[i], info)) {
            ConvertPlainContacts(*manifolds[i], info);
            continue;
        }
#endif
        convertContact(manifolds[i], info);
    }
}

#if defined(__SSE2__)

namespace {

/// How fast a unit impulse along `axis` at the contact sets a contact row's (or its
/// friction's) two bodies moving: each body's inverse mass plus its turning's share.
ROW_INLINE btScalar ImpulseResponse(const btRigidBody* a, const btRigidBody* b, __m128 axis, __m128 angularA,
                                    __m128 angularB, __m128 relPos1, __m128 relPos2) {
    // `angularB` was worked out for the reversed axis, so it is negated back before its cross
    // product; the turning shares then add to the inverse masses instead of cancelling them.
    // Inverse masses of 1 and 0.5 with the contact in line with both centres give 1.5. A missing
    // body adds nothing.
    btScalar denom0 = 0.f;
    btScalar denom1 = 0.f;
    if (a != nullptr) denom0 = a->getInvMass() + Dot(axis, Cross(angularA, relPos1));
    if (b != nullptr) denom1 = b->getInvMass() + Dot(axis, Cross(Negate(angularB), relPos2));
    return denom0 + denom1;
}

}  // namespace

// Tells whether ConvertPlainContacts covers everything this manifold needs. The answer is for the
// whole manifold: one point with a special setting sends all its points to convertContact.
// Whatever feature is added to the short way, or left out of it, has to be matched here.
bool StepSolver::PlainContacts(const btPersistentManifold& manifold, const btContactSolverInfo& info) {
    constexpr int kModes =
        SOLVER_ENABLE_FRICTION_DIRECTION_CACHING | SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
    // The short way makes one friction row for a point, finds its direction anew and starts from
    // the stored impulse, so the three friction modes must be off and warm starting on.
    if ((info.m_solverMode & kModes) != 0 || (info.m_solverMode & SOLVER_USE_WARMSTARTING) == 0) return false;
    // Anisotropic friction would reshape the friction direction by the body's own axes, a step the
    // short way does not have.
    constexpr int kAnisotropic = btCollisionObject::CF_ANISOTROPIC_FRICTION | btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION;
    if (manifold.getBody0()->hasAnisotropicFriction(kAnisotropic) ||
        manifold.getBody1()->hasAnisotropicFriction(kAnisotropic)) {
        return false;
    }
    // Points with these flags bring their own softness, error correction or friction anchor, while
    // ConvertPlainContacts reads just the global cfm and m_erp2.
    constexpr int kFlags = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                           BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING | BT_CONTACT_FLAG_FRICTION_ANCHOR;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& cp = manifold.getContactPoint(j);
        // Rolling friction needs extra rows in a pool of its own, which ConvertPlainContacts does
        // not fill.
        if (cp.m_combinedRollingFriction > 0.f || (cp.m_contactPointFlags & kFlags) != 0) return false;
    }
    return true;
}

// Makes one contact row and one friction row for each point within the processing threshold, and
// applies the point's warm-start impulse to the bodies at once. Needs a manifold that
// PlainContacts accepted.
void StepSolver::ConvertPlainContacts(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    const auto* colObj0 = static_cast<const btCollisionObject*>(manifold.getBody0());
    const auto* colObj1 = static_cast<const btCollisionObject*>(manifold.getBody1());
    const int idA = getOrInitSolverBody(*const_cast<btCollisionObject*>(colObj0), info.m_timeStep);
    const int idB = getOrInitSolverBody(*const_cast<btCollisionObject*>(colObj1), info.m_timeStep);
    // Taken after both bodies are registered, as the second registration may move the pool.
    // Nothing below adds a body, so the references hold for the whole loop.
    btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
    btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
    // No response between two static objects.
    if (bodyA.m_invMass.fuzzyZero() && bodyB.m_invMass.fuzzyZero()) return;
    const btRigidBody* rb0 = bodyA.m_originalBody;
    const btRigidBody* rb1 = bodyB.m_originalBody;
    const __m128 zero = _mm_setzero_ps();
    const __m128 originA = Load(colObj0->getWorldTransform().getOrigin());
    const __m128 originB = Load(colObj1->getWorldTransform().getOrigin());
    // The bodies' velocities with this step's outside impulses (btSolverBody::getVelocityInLocalPointNoDelta).
    const __m128 linearA = Add(Load(bodyA.m_linearVelocity), Load(bodyA.m_externalForceImpulse));
    const __m128 turnA = Add(Load(bodyA.m_angularVelocity), Load(bodyA.m_externalTorqueImpulse));
    const __m128 linearB = Add(Load(bodyB.m_linearVelocity), Load(bodyB.m_externalForceImpulse));
    const __m128 turnB = Add(Load(bodyB.m_angularVelocity), Load(bodyB.m_externalTorqueImpulse));
    const btScalar relaxation = info.m_sor;
    const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
    // Softness for this step's length: at a step of 1/60 a global value of 0.001 becomes 0.06. It
    // enlarges the denominator of the row's effective mass and, scaled by that mass, comes back as
    // m_cfm.
    const btScalar cfm = info.m_globalCfm * invTimeStep;
    const btScalar erp = info.m_erp2;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = manifold.getContactPoint(j);
        // Written as a negated comparison so that a distance which is not a number is skipped as
        // well.
        if (!(cp.getDistance() <= manifold.getContactProcessingThreshold())) continue;
        // Read before the pool grows, so it is the index the new contact row is about to get. The
        // friction row keeps it to find its contact's impulse during the passes.
        const int frictionIndex = m_tmpSolverContactConstraintPool.size();
        // The slot is not initialised and may still hold an older row, so every field that the
        // passes read from a contact row has to be written below.
        btSolverConstraint& c = m_tmpSolverContactConstraintPool.expandNonInitializing();
        c.m_solverBodyIdA = idA;
        c.m_solverBodyIdB = idB;
        c.m_originalContactPoint = &cp;
        const __m128 relPos1 = Sub(Load(cp.getPositionWorldOnA()), originA);
        const __m128 relPos2 = Sub(Load(cp.getPositionWorldOnB()), originB);
        // The velocity of the contact point on each body: its linear part plus the turning around
        // its origin. A body that the solver does not move counts as standing still.
        const __m128 vel1 = bodyA.m_originalBody != nullptr ? Add(linearA, Cross(turnA, relPos1)) : zero;
        const __m128 vel2 = bodyB.m_originalBody != nullptr ? Add(linearB, Cross(turnB, relPos2)) : zero;
        const __m128 vel = Sub(vel1, vel2);
        const __m128 n = Load(cp.m_normalWorldOnB);
        const btScalar relVel = Dot(n, vel);

        // The contact's row (btSequentialImpulseConstraintSolver::setupContactConstraint).
        const __m128 torqueAxis0 = Cross(relPos1, n);
        const __m128 angularA =
            rb0 != nullptr ? Mul(Times(rb0->getInvInertiaTensorWorld(), torqueAxis0), Load(rb0->getAngularFactor())) : zero;
        const __m128 torqueAxis1 = Cross(relPos2, n);
        const __m128 angularB = rb1 != nullptr ? Mul(Times(rb1->getInvInertiaTensorWorld(), Negate(torqueAxis1)),
                                                     Load(rb1->getAngularFactor()))
                                               : zero;
        Store(c.m_angularComponentA, angularA);
        Store(c.m_angularComponentB, angularB);
        // The row's effective mass, which turns a velocity error into an impulse. Two bodies of
        // inverse mass 1 met through their centres, with a relaxation of 1 and no softness, give
        // 0.5.
        c.m_jacDiagABInv = relaxation / (ImpulseResponse(rb0, rb1, n, angularA, angularB, relPos1, relPos2) + cfm);
        // Zero vectors for a missing body let the same dot products run in the passes without a
        // branch, adding nothing.
        const __m128 normal1 = rb0 != nullptr ? n : zero;
        const __m128 cross1 = rb0 != nullptr ? torqueAxis0 : zero;
        const __m128 normal2 = rb1 != nullptr ? Negate(n) : zero;
        const __m128 cross2 = rb1 != nullptr ? Negate(torqueAxis1) : zero;
        Store(c.m_contactNormal1, normal1);
        Store(c.m_relpos1CrossNormal, cross1);
        Store(c.m_contactNormal2, normal2);
        Store(c.m_relpos2CrossNormal, cross2);
        // Signed, whatever the name suggests: negative is overlap, positive is a gap. A positive
        // slop lets bodies rest that deep without a push; a distance of -0.02 with a slop of 0.005
        // counts as -0.015.
        const btScalar penetration = cp.getDistance() + info.m_linearSlop;
        btScalar restitution = 0.f;
        {
            // The bounce is judged from the rigid bodies' own velocities, without this step's
            // outside impulses that `vel` includes. Gravity gathered in this step alone therefore
            // does not count as an impact.
            const __m128 v1 = rb0 != nullptr ? Add(Load(rb0->getLinearVelocity()), Cross(Load(rb0->getAngularVelocity()), relPos1)) : zero;
            const __m128 v2 = rb1 != nullptr ? Add(Load(rb1->getLinearVelocity()), Cross(Load(rb1->getAngularVelocity()), relPos2)) : zero;
            const btScalar approach = Dot(n, Sub(v1, v2));
            c.m_friction = cp.m_combinedFriction;
            // `approach` is negative when the bodies close in. Above the velocity threshold, an
            // approach of -4 with a restitution of 0.5 asks for a separating speed of 2; bodies
            // moving apart at 4 would give -2, which is cut to 0 so the row does not hold them
            // back.
            restitution = restitutionCurve(approach, cp.m_combinedRestitution, info.m_restitutionVelocityThreshold);
            if (restitution <= btScalar(0.)) restitution = 0.f;
        }
        // Warm start: the row begins with a share of the impulse stored in the contact point, 8.5
        // for a stored 10 and a factor of 0.85. The bodies must receive the same impulse below, or
        // the total kept by the row and the motion would disagree.
        c.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
        if (rb0 != nullptr) {
            btVector3 linear, angular;
            Store(linear, normal1);
            Store(angular, angularA);
            // The general version is used because free_ is not settled until all bodies are
            // registered.
            Apply<false>(bodyA, bodyA.m_deltaLinearVelocity, bodyA.m_deltaAngularVelocity, linear, angular,
                         c.m_appliedImpulse);
        }
        if (rb1 != nullptr) {
            btVector3 linear, angular;
            // The normal, the angular part and the impulse are all negated here, so the signs
            // cancel: the body moves by normal2 times the impulse, as SolveRow would move it.
            Store(linear, Negate(normal2));
            Store(angular, Negate(angularB));
            Apply<false>(bodyB, bodyB.m_deltaLinearVelocity, bodyB.m_deltaAngularVelocity, linear, angular,
                         -static_cast<btScalar>(c.m_appliedImpulse));
        }
        c.m_appliedPushImpulse = 0.f;
        {
            const __m128 forceA = bodyA.m_originalBody != nullptr ? Load(bodyA.m_externalForceImpulse) : zero;
            const __m128 torqueA = bodyA.m_originalBody != nullptr ? Load(bodyA.m_externalTorqueImpulse) : zero;
            const __m128 forceB = bodyB.m_originalBody != nullptr ? Load(bodyB.m_externalForceImpulse) : zero;
            const __m128 torqueB = bodyB.m_originalBody != nullptr ? Load(bodyB.m_externalTorqueImpulse) : zero;
            // The row's velocity from before the solve, with the outside impulses. The warm
            // start's changes are left out on purpose: they sit in the delta velocities, which
            // Unmet takes off at each visit, and would otherwise count twice.
            const btScalar vel1Dotn = Dot(normal1, Add(Load(bodyA.m_linearVelocity), forceA)) +
                                      Dot(cross1, Add(Load(bodyA.m_angularVelocity), torqueA));
            const btScalar vel2Dotn = Dot(normal2, Add(Load(bodyB.m_linearVelocity), forceB)) +
                                      Dot(cross2, Add(Load(bodyB.m_angularVelocity), torqueB));
            const btScalar rowVel = vel1Dotn + vel2Dotn;
            btScalar positionalError = 0.f;
            btScalar velocityError = restitution - rowVel;
            // Across a gap the bodies may still close in, just not further than the gap within
            // this step: a gap of 0.01 at a step of 1/60 allows a speed of 0.6, so closing at 1
            // leaves an error of 0.4 to stop.
            if (penetration > 0) {
                positionalError = 0;
                velocityError -= penetration * invTimeStep;
            } else {
                // An overlap is undone in part: -0.015 with an erp of 0.2 and a step of 1/60 asks
                // for a separating speed of 0.18.
                positionalError = -penetration * erp * invTimeStep;
            }
            const btScalar penetrationImpulse = positionalError * c.m_jacDiagABInv;
            const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
            // Gaps and shallow overlaps put everything into the ordinary right side. Deeper
            // overlaps leave their position part to Push, so it adds no speed to the bodies. With
            // a threshold of -0.04, an overlap of -0.015 stays here and one of -0.05 is split off.
            if (!info.m_splitImpulse || (penetration > info.m_splitImpulsePenetrationThreshold)) {
                c.m_rhs = penetrationImpulse + velocityImpulse;
                c.m_rhsPenetration = 0.f;
            } else {
                c.m_rhs = velocityImpulse;
                c.m_rhsPenetration = penetrationImpulse;
            }
            // Scaled like the right side, as Unmet multiplies it by the applied impulse and
            // subtracts it from m_rhs.
            c.m_cfm = cfm * c.m_jacDiagABInv;
            c.m_lowerLimit = 0;
            c.m_upperLimit = 1e10f;
        }
        // The friction row is appended below, so the pool's present size is its index.
        c.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();

        // Its friction along the way the bodies slide past each other (or, when they
        // do not, along one way across the normal).
        const __m128 lateral = Sub(vel, Scale(n, relVel));
        // What is left of the velocity once its part along the normal is taken out. A velocity of
        // (3, -1, 0) on a normal of (0, 1, 0) leaves (3, 0, 0), and scaling then makes it the
        // direction (1, 0, 0).
        Store(cp.m_lateralFrictionDir1, lateral);
        const btScalar lateral2 = Dot(lateral, lateral);
        // Dividing by a length near zero would give a meaningless direction, so bodies that hardly
        // slide get one built from the normal alone.
        if (lateral2 > SIMD_EPSILON) {
            Store(cp.m_lateralFrictionDir1, Scale(lateral, 1.f / btSqrt(lateral2)));
        } else {
            btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
        }
        btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
        f.m_frictionIndex = frictionIndex;
        SetUpFrictionRow(f, Load(cp.m_lateralFrictionDir1), idA, idB, cp, relPos1, relPos2, relaxation);
        m_tmpSolverContactFrictionConstraintPool[c.m_frictionIndex].m_appliedImpulse = 0.f;
    }
}

// Fills a friction row along `axis`, which should be of unit length. The layout is the contact
// row's, with body B's parts reversed, but there is no softness, position error or warm start, and
// the bodies' turning enters without this step's outside torque.
void StepSolver::SetUpFrictionRow(btSolverConstraint& f, __m128 axis, int idA, int idB, const btManifoldPoint& cp,
                                  __m128 relPos1, __m128 relPos2, btScalar relaxation) {
    const btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
    const btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
    const btRigidBody* body0 = bodyA.m_originalBody;
    const btRigidBody* body1 = bodyB.m_originalBody;
    const __m128 zero = _mm_setzero_ps();
    f.m_solverBodyIdA = idA;
    f.m_solverBodyIdB = idB;
    f.m_friction = cp.m_combinedFriction;
    f.m_originalContactPoint = nullptr;
    f.m_appliedImpulse = 0.f;
    f.m_appliedPushImpulse = 0.f;
    __m128 normal1 = zero, cross1 = zero, angularA = zero;
    if (body0 != nullptr) {
        normal1 = axis;
        cross1 = Cross(relPos1, normal1);
        angularA = Mul(Times(body0->getInvInertiaTensorWorld(), cross1), Load(body0->getAngularFactor()));
    }
    __m128 normal2 = zero, cross2 = zero, angularB = zero;
    if (body1 != nullptr) {
        // Reversing the axis before the cross product gives the angular parts body B's sign as
        // well, which is the sign ImpulseResponse expects to undo.
        normal2 = Negate(axis);
        cross2 = Cross(relPos2, normal2);
        angularB = Mul(Times(body1->getInvInertiaTensorWorld(), cross2), Load(body1->getAngularFactor()));
    }
    Store(f.m_contactNormal1, normal1);
    Store(f.m_relpos1CrossNormal, cross1);
    Store(f.m_angularComponentA, angularA);
    Store(f.m_contactNormal2, normal2);
    Store(f.m_relpos2CrossNormal, cross2);
    Store(f.m_angularComponentB, angularB);
    f.m_jacDiagABInv = relaxation / ImpulseResponse(body0, body1, axis, angularA, angularB, relPos1, relPos2);
    const __m128 linearA = body0 != nullptr ? Add(Load(bodyA.m_linearVelocity), Load(bodyA.m_externalForceImpulse)) : zero;
    const __m128 turnA = body0 != nullptr ? Load(bodyA.m_angularVelocity) : zero;
    const __m128 linearB = body1 != nullptr ? Add(Load(bodyB.m_linearVelocity), Load(bodyB.m_externalForceImpulse)) : zero;
    const __m128 turnB = body1 != nullptr ? Load(bodyB.m_angularVelocity) : zero;
    const btScalar vel1Dotn = Dot(normal1, linearA) + Dot(cross1, turnA);
    const btScalar vel2Dotn = Dot(normal2, linearB) + Dot(cross2, turnB);
    const btScalar relVel = vel1Dotn + vel2Dotn;
    // The target is no sliding at all: a slip of 3 along the axis with an effective mass of 0.5
    // gives a right side of -1.5, which the limits may then cut.
    const btScalar velocityError = btScalar(0.) - relVel;
    const btScalar velocityImpulse = velocityError * f.m_jacDiagABInv;
    const btScalar penetrationImpulse = btScalar(0);
    f.m_rhs = penetrationImpulse + velocityImpulse;
    f.m_rhsPenetration = 0.f;
    f.m_cfm = 0.f;
    // Placeholders in units of a contact impulse of 1: Pass replaces both limits with the friction
    // times the contact's current impulse before it solves the row.
    f.m_lowerLimit = -f.m_friction;
    f.m_upperLimit = f.m_friction;
}

#endif

// Lets the joint describe its rows through getInfo2, then turns that description into the form
// SolveRow needs. `rows` must point to as many consecutive rows as `info1` counts, and both bodies
// must be registered already.
void StepSolver::SetUpJointRows(btSolverConstraint* rows, btTypedConstraint& joint,
                                const btTypedConstraint::btConstraintInfo1& info1, int bodyA, int bodyB,
                                const btContactSolverInfo& info) {
    const btRigidBody& rbA = joint.getRigidBodyA();
    const btRigidBody& rbB = joint.getRigidBodyB();
    const btSolverBody& solverA = m_tmpSolverBodyPool[bodyA];
    const btSolverBody& solverB = m_tmpSolverBodyPool[bodyB];
    // A joint may ask for its own number of passes. The largest one is remembered so that the base
    // solver's loop runs long enough: with 50 for a joint and 10 in general, the joint is solved
    // 50 times and the contacts 10.
    const int passes = joint.getOverrideNumSolverIterations() > 0 ? joint.getOverrideNumSolverIterations() : info.m_numIterations;
    if (passes > m_maxOverrideNumSolverIterations) m_maxOverrideNumSolverIterations = passes;
    const int n = info1.m_numConstraintRows;
    for (int j = 0; j < n; ++j) {
        // Joints write only the entries they use, so the rest has to be zero and not left over
        // from an older row. The limits start out infinite for the same reason: a joint that sets
        // none is unlimited.
        std::memset(static_cast<void*>(&rows[j]), 0, sizeof(btSolverConstraint));
        rows[j].m_lowerLimit = -SIMD_INFINITY;
        rows[j].m_upperLimit = SIMD_INFINITY;
        rows[j].m_appliedImpulse = 0.f;
        rows[j].m_appliedPushImpulse = 0.f;
        rows[j].m_solverBodyIdA = bodyA;
        rows[j].m_solverBodyIdB = bodyB;
        rows[j].m_overrideNumSolverIterations = passes;
    }
    btTypedConstraint::btConstraintInfo2 info2;
    info2.fps = 1.f / info.m_timeStep;
    info2.erp = info.m_erp;
    // The joint writes directly into the rows. It gets pointers into the first one and steps by
    // `rowskip`, counted in scalars, to reach the same field of the next. Its error lands in
    // m_rhs, where the loop below picks it up.
    info2.m_J1linearAxis = rows->m_contactNormal1;
    info2.m_J1angularAxis = rows->m_relpos1CrossNormal;
    info2.m_J2linearAxis = rows->m_contactNormal2;
    info2.m_J2angularAxis = rows->m_relpos2CrossNormal;
    info2.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
    info2.m_constraintError = &rows->m_rhs;
    rows->m_cfm = info.m_globalCfm;
    info2.m_damping = info.m_damping;
    info2.cfm = &rows->m_cfm;
    info2.m_lowerLimit = &rows->m_lowerLimit;
    info2.m_upperLimit = &rows->m_upperLimit;
    info2.m_numIterations = info.m_numIterations;
    // Everything the joint reads or writes through must be in place by this call; the code below
    // works on what it filled in.
    joint.getInfo2(&info2);

    const btScalar breaking = joint.getBreakingImpulseThreshold();
    const btMatrix3x3& inertiaA = rbA.getInvInertiaTensorWorld();
    const btMatrix3x3& inertiaB = rbB.getInvInertiaTensorWorld();
    const btVector3 forceA = solverA.m_originalBody ? solverA.m_externalForceImpulse : btVector3(0, 0, 0);
    const btVector3 torqueA = solverA.m_originalBody ? solverA.m_externalTorqueImpulse : btVector3(0, 0, 0);
    const btVector3 forceB = solverB.m_originalBody ? solverB.m_externalForceImpulse : btVector3(0, 0, 0);
    const btVector3 torqueB = solverB.m_originalBody ? solverB.m_externalTorqueImpulse : btVector3(0, 0, 0);
    // Unlike the contact rows, these start from the rigid bodies' own velocities; the outside
    // impulses are added just for bodies the solver moves.
    const btVector3 linearA = rbA.getLinearVelocity() + forceA;
    const btVector3 angularA = rbA.getAngularVelocity() + torqueA;
    const btVector3 linearB = rbB.getLinearVelocity() + forceB;
    const btVector3 angularB = rbB.getAngularVelocity() + torqueB;
    for (int j = 0; j < n; ++j) {
        btSolverConstraint& c = rows[j];
        // No row may carry more than the joint's breaking impulse. A threshold of 100 narrows
        // infinite limits to -100 and 100, while a lower limit of 0 stays as it is.
        if (c.m_upperLimit >= breaking) c.m_upperLimit = breaking;
        if (c.m_lowerLimit <= -breaking) c.m_lowerLimit = -breaking;
        // The field serves two kinds of rows: a joint row keeps its joint here, a contact row its
        // manifold point.
        c.m_originalContactPoint = &joint;
        // Each body's turn per unit impulse (also its share of the row's mass below).
        const btVector3 turnA = Times(inertiaA, c.m_relpos1CrossNormal);
        const btVector3 turnB = Times(inertiaB, c.m_relpos2CrossNormal);
        // The angular factors go into what is applied to the bodies, while the unfactored turns
        // are kept for the row's mass.
        c.m_angularComponentA = turnA * rbA.getAngularFactor();
        c.m_angularComponentB = turnB * rbB.getAngularFactor();
        const RowTerms terms = TermsOf(c, turnA, turnB, rbA.getInvMass(), rbB.getInvMass(), linearA, angularA,
                                       linearB, angularB);
        btScalar sum = terms.mass[0];
        sum += terms.mass[1];
        sum += terms.mass[2];
        sum += terms.mass[3];
        const btScalar fsum = btFabs(sum);
        // A row along which neither body can be moved gets 0 instead of a division by zero, and
        // its right side below becomes 0 with it.
        c.m_jacDiagABInv = fsum > SIMD_EPSILON ? 1.f / sum : 0.f;
        const btScalar vel1Dotn = terms.velocity[0] + terms.velocity[1];
        const btScalar vel2Dotn = terms.velocity[2] + terms.velocity[3];
        const btScalar relVel = vel1Dotn + vel2Dotn;
        // Until now m_rhs held the error written by the joint, so it has to be read before it is
        // overwritten. An error of 0.6, a velocity of 1 with a damping of 1 and an effective mass
        // of 0.5 give 0.3 - 0.5 = -0.2.
        const btScalar positionalError = c.m_rhs;
        const btScalar velocityError = 0.f - relVel * info2.m_damping;
        const btScalar penetrationImpulse = positionalError * c.m_jacDiagABInv;
        const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
        c.m_rhs = penetrationImpulse + velocityImpulse;
        c.m_appliedImpulse = 0.f;
    }
}

// One stretch of a shuffle that Shuffle runs from 0 to its count. Entries are only swapped, so the
// array stays a permutation of the rows. Entry 0 can only meet itself but still draws a number, so
// the seed advances once for each entry.
template <int kFolds>
void StepSolver::ShuffleRange(btAlignedObjectArray<int>& order, int from, int to) {
    for (int j = from; j < to; ++j) {
        const int tmp = order[j];
        const int swapi = RandomBelow<kFolds>(j + 1);
        order[j] = order[swapi];
        order[swapi] = tmp;
    }
}

void StepSolver::Shuffle(btAlignedObjectArray<int>& order, int count) {
    // Entry j is swapped with one drawn below j + 1; Bullet folds the drawn number
    // down the more the smaller that bound is (by 16, 8, 4, 2 and 1 bits up to 2,
    // the first four up to 4, three up to 16, two up to 256, one up to 65536).
    ShuffleRange<5>(order, 0, std::min(count, 2));
    // The ranges join without gaps, and those beyond the count are empty: a count of 3 gives 0 to
    // 2, 2 to 3 and then nothing. Splitting them fixes the number of folds at compile time instead
    // of testing it for each entry.
    ShuffleRange<4>(order, std::min(count, 2), std::min(count, 4));
    ShuffleRange<3>(order, std::min(count, 4), std::min(count, 16));
    ShuffleRange<2>(order, std::min(count, 16), std::min(count, 256));
    ShuffleRange<1>(order, std::min(count, 256), std::min(count, 65536));
    ShuffleRange<0>(order, std::min(count, 65536), count);
}

// Setup is over at this point and the pool holds the bodies the rows refer to, so this is where
// free_ can be settled. A single body with a locked axis puts all rows on the general version. The
// base method then runs the loop and calls back into the overrides below.
btScalar StepSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    free_ = true;
    for (int i = 0; i < m_tmpSolverBodyPool.size() && free_; ++i) free_ = MovesFreely(m_tmpSolverBodyPool[i]);
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
}

btScalar StepSolver::solveSingleIteration(int iteration, btCollisionObject** /*bodies*/, int /*numBodies*/,
                                          btPersistentManifold** /*manifolds*/, int /*numManifolds*/,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* /*debugDrawer*/) {
    return free_ ? Pass<true>(iteration, constraints, numConstraints, info)
                 : Pass<false>(iteration, constraints, numConstraints, info);
}

// One pass over the rows: joints, then joints that solve themselves, contacts, friction and
// rolling friction. The order matters, as friction is limited by the contact impulses just found.
// Returns the largest squared residual, by which the base loop can stop early.
template <bool kFree>
btScalar StepSolver::Pass(int iteration, btTypedConstraint** constraints, int numConstraints,
                          const btContactSolverInfo& info) {
    btScalar leastSquaresResidual = 0.f;
    const int numJointRows = m_tmpSolverNonContactConstraintPool.size();
    const int numContactRows = m_tmpSolverContactConstraintPool.size();
    const int numFrictionRows = m_tmpSolverContactFrictionConstraintPool.size();
    // False in the extra passes that run only because some joint asked for more than the general
    // number.
    const bool contactsToo = iteration < info.m_numIterations;
    if ((info.m_solverMode & SOLVER_RANDMIZE_ORDER) != 0) {
        // Shuffles the order left by the pass before, so no row keeps the advantage of coming
        // last. The index arrays are permuted, not the rows, which keeps the indices from friction
        // rows to contact rows valid.
        Shuffle(m_orderNonContactConstraintPool, numJointRows);
        if (contactsToo) {
            Shuffle(m_orderTmpConstraintPool, numContactRows);
            Shuffle(m_orderFrictionConstraintPool, numFrictionRows);
        }
    }
    btSolverBody* solverBodies = m_tmpSolverBodyPool.size() > 0 ? &m_tmpSolverBodyPool[0] : nullptr;
    for (int j = 0; j < numJointRows; ++j) {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        // A joint may also ask for fewer passes than the rest: with 4 of its own it is solved in
        // passes 0 to 3 and skipped after that.
        if (iteration < row.m_overrideNumSolverIterations) {
            const btScalar residual =
                SolveRow<kFree>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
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
            SolveRow<kFree, false>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
        leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
    }
    for (int j = 0; j < numFrictionRows; ++j) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const btScalar totalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        // A contact that does not push at the moment gives no grip, and its friction row is passed
        // over with its impulse left as it was. Otherwise a friction of 0.5 under an impulse of 10
        // allows from -5 to 5.
        if (totalImpulse > btScalar(0)) {
            row.m_lowerLimit = -(row.m_friction * totalImpulse);
            row.m_upperLimit = row.m_friction * totalImpulse;
            const btScalar residual =
                SolveRow<kFree>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
            leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
        }
    }
    const int numRollingRows = m_tmpSolverContactRollingFrictionConstraintPool.size();
    // These rows come from Bullet's convertContact, since PlainContacts turns away manifolds with
    // rolling friction. They are visited in pool order, without shuffling.
    for (int j = 0; j < numRollingRows; ++j) {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[j];
        const btScalar totalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (totalImpulse > btScalar(0)) {
            btScalar magnitude = row.m_friction * totalImpulse;
            // The limit grows with the contact's impulse but stops at the coefficient itself: 0.1
            // under an impulse of 0.5 allows 0.05, under 20 it allows 0.1 and not 2.
            if (magnitude > row.m_friction) magnitude = row.m_friction;
            row.m_lowerLimit = -magnitude;
            row.m_upperLimit = magnitude;
            const btScalar residual =
                SolveRow<kFree>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row);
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
    // With split impulse off, overlap is corrected through the ordinary right side, so there is
    // nothing to push here.
    if (!info.m_splitImpulse) return;
    if (free_) {
        Push<true>(info);
    } else {
        Push<false>(info);
    }
}

// Repeats the penetration rows of the contacts until they settle. Joints and friction have no part
// in it, and only the push and turn velocities change, so the velocity passes do not see its work.
template <bool kFree>
void StepSolver::Push(const btContactSolverInfo& info) {
    const int numContactRows = m_tmpSolverContactConstraintPool.size();
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        btScalar leastSquaresResidual = 0.f;
        for (int j = 0; j < numContactRows; ++j) {
            const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
            const btScalar residual = SolvePenetrationRow<kFree>(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                                 m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
            leastSquaresResidual = btMax(leastSquaresResidual, residual * residual);
        }
        // Stops as soon as the largest squared residual of a sweep is within the threshold. When
        // no contact has a split-off overlap all residuals are 0, so with a threshold of 0 or more
        // a single sweep is enough.
        if (leastSquaresResidual <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) break;
    }
}

}  // namespace engine::detail
