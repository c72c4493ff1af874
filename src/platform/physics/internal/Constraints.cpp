/*
 * Fills the solver's rows for a hinge without limits, leaving out Bullet's work on the hinge
 * angle. getInfo1 looks for limits, reports five rows (six with a motor) and leaves its finding in
 * freeThisStep_; getInfo2 uses that finding up and either lets Rows write the rows or hands over
 * to btHingeConstraint. The two have to run in that order, with the motor setting unchanged
 * between them. Without SSE2, Rows is not built and Bullet fills the rows.
 */
#include "platform/physics/internal/Constraints.h"

#include "platform/physics/internal/Lanes.h"

namespace engine::detail {

void FreeHinge::getInfo1(btConstraintInfo1* info) {
    freeThisStep_ = Free();
    if (!freeThisStep_) {
        btHingeConstraint::getInfo1(info);
        return;
    }
    info->m_numConstraintRows = 5;  // three linear, two angular
    info->nub = 1;
    if (getEnableAngularMotor()) {
        ++info->m_numConstraintRows;
        --info->nub;
    }
}

void FreeHinge::getInfo2(btConstraintInfo2* info) {
#if defined(__SSE2__)
    // The hinge's own parameters (flags), a reference frame on A (which turns the
    // motor's sign) or an angular-only hinge take Bullet's way.
    const bool free = freeThisStep_;
    freeThisStep_ = false;
    // Rows follows Bullet's frame-offset variant, so a hinge with that switched off goes to Bullet
    // too.
    if (free && getUseFrameOffset() && !getAngularOnly() && getFlags() == 0 && !getUseReferenceFrameA()) {
        Rows(info, getRigidBodyA().getCenterOfMassTransform(), getRigidBodyB().getCenterOfMassTransform());
        return;
    }
#endif
    btHingeConstraint::getInfo2(info);
}

#if defined(__SSE2__)

namespace {

/// Writes a row's x, y and z (its fourth number is left as it was).
void Put(btScalar* row, __m128 v) {
    _mm_storel_pi(reinterpret_cast<__m64*>(row), v);
    // Brings z down to the lowest lane; a four-lane store would overwrite the fourth number.
    _mm_store_ss(row + 2, _mm_movehl_ps(v, v));
}

/// Column i of a pose's basis times a frame's basis, as their full product gives it.
__m128 ColumnOfProduct(const btMatrix3x3& pose, const btMatrix3x3& frame, int i) {
    const __m128 column = _mm_setr_ps(frame[0][i], frame[1][i], frame[2][i], 0.0f);
    const __m128 zero = _mm_setzero_ps();
    return Dots(Load(pose[0]), column, Load(pose[1]), column, Load(pose[2]), column, zero, zero);
}

}  // namespace

void FreeHinge::Rows(btConstraintInfo2* info, const btTransform& transA, const btTransform& transB) {
    // Row n starts n * s numbers into each array.
    const int s = info->rowskip;
    const btMatrix3x3& frameA = getAFrame().getBasis();
    const btMatrix3x3& frameB = getBFrame().getBasis();
    // The frames' origins and hinge axes (their column 2) in the world.
    const __m128 bodyOriginA = Load(transA.getOrigin());
    const __m128 bodyOriginB = Load(transB.getOrigin());
    const __m128 originA = Add(Times(transA.getBasis(), Load(getAFrame().getOrigin())), bodyOriginA);
    const __m128 originB = Add(Times(transB.getBasis(), Load(getBFrame().getOrigin())), bodyOriginB);
    const __m128 ax1A = ColumnOfProduct(transA.getBasis(), frameA, 2);
    const __m128 ax1B = ColumnOfProduct(transB.getBasis(), frameB, 2);
    const __m128 ofs = Sub(originB, originA);
    const btScalar miA = getRigidBodyA().getInvMass();
    const btScalar miB = getRigidBodyB().getInvMass();
    const bool hasStaticBody = (miA < SIMD_EPSILON) || (miB < SIMD_EPSILON);
    const btScalar miS = miA + miB;
    btScalar factA, factB;
    // The lighter body gets the smaller weight: inverse masses 1 (A) and 0.25 (B) give factA 0.2
    // and factB 0.8. With A static, factA is 1, so A's axis alone counts.
    if (miS > btScalar(0.f)) {
        factA = miB / miS;
    } else {
        factA = btScalar(0.5f);
    }
    factB = btScalar(1.0f) - factA;
    __m128 ax1 = Add(Scale(ax1A, factA), Scale(ax1B, factB));
    // Opposite axes of equal weight cancel out, and normalizing would divide by zero; B's axis is
    // taken alone, and the new weights also serve the steps below.
    if (Dot(ax1, ax1) < SIMD_EPSILON) {
        factA = 0.f;
        factB = 1.f;
        ax1 = Add(Scale(ax1A, factA), Scale(ax1B, factB));
    }
    ax1 = Scale(ax1, btScalar(1.0) / btSqrt(Dot(ax1, ax1)));  // btVector3::normalize
    __m128 relB = Sub(originB, bodyOriginB);
    const __m128 projB = Scale(ax1, Dot(relB, ax1));
    const __m128 orthoB = Sub(relB, projB);
    __m128 relA = Sub(originA, bodyOriginA);
    const __m128 projA = Scale(ax1, Dot(relA, ax1));
    const __m128 orthoA = Sub(relA, projA);
    // Shares the distance along the axis between the two arms. With projections 3 and 1 and
    // weights of one half, relA gets +1 and relB -1 along the axis, so their difference stays 2.
    const __m128 totalDist = Sub(projA, projB);
    relA = Add(orthoA, Scale(totalDist, factA));
    relB = Sub(orthoB, Scale(totalDist, factB));
    __m128 p = Add(Scale(orthoB, factA), Scale(orthoA, factB));
    const btScalar len2 = Dot(p, p);
    // When both centres lie on the hinge axis there is no arm to take a direction from, so column
    // 1 of A's frame stands in.
    if (len2 > SIMD_EPSILON) {
        p = Scale(p, btScalar(1.0) / btSqrt(len2));  // btVector3::operator/=
    } else {
        p = ColumnOfProduct(transA.getBasis(), frameA, 1);
    }
    const __m128 q = Cross(ax1, p);
    // A point at arm r moves along p by w · (r × p), hence the cross products; B's carry the
    // opposite sign because the rows measure relative motion.
    Put(info->m_J1angularAxis, Cross(relA, p));
    Put(info->m_J2angularAxis, Negate(Cross(relB, p)));
    Put(info->m_J1angularAxis + s, Cross(relA, q));
    Put(info->m_J2angularAxis + s, Negate(Cross(relB, q)));
    __m128 tmpA = Cross(relA, ax1);
    __m128 tmpB = Cross(relB, ax1);
    // With A static, factB is 0, so the row along the axis puts no torque on the moving body B.
    if (hasStaticBody) {
        tmpB = Scale(tmpB, factB);
        tmpA = Scale(tmpA, factA);
    }
    Put(info->m_J1angularAxis + 2 * s, tmpA);
    Put(info->m_J2angularAxis + 2 * s, Negate(tmpB));
    const btScalar normalErp = info->erp;
    // Turns an error into a correcting speed: at 60 steps a second and an erp of 0.2, k is 12, and
    // an offset of 0.01 asks for 0.12.
    btScalar k = info->fps * normalErp;
    Put(info->m_J1linearAxis, p);
    Put(info->m_J1linearAxis + s, q);
    Put(info->m_J1linearAxis + 2 * s, ax1);
    Put(info->m_J2linearAxis, Negate(p));
    Put(info->m_J2linearAxis + s, Negate(q));
    Put(info->m_J2linearAxis + 2 * s, Negate(ax1));
    info->m_constraintError[0] = k * Dot(p, ofs);
    info->m_constraintError[s] = k * Dot(q, ofs);
    info->m_constraintError[2 * s] = k * Dot(ax1, ofs);
    // The two angular rows keep the bodies' axes together.
    Put(info->m_J1angularAxis + 3 * s, p);
    Put(info->m_J1angularAxis + 4 * s, q);
    Put(info->m_J2angularAxis + 3 * s, Negate(p));
    Put(info->m_J2angularAxis + 4 * s, Negate(q));
    k = info->fps * normalErp;
    // Zero when the axes agree; otherwise its length is the sine of the angle between them.
    const __m128 u = Cross(ax1A, ax1B);
    info->m_constraintError[3 * s] = k * Dot(u, p);
    info->m_constraintError[4 * s] = k * Dot(u, q);
    // getInfo1 reserved no sixth row in this case, so nothing may be written there.
    if (!getEnableAngularMotor()) return;
    // The motor's row: without limits its factor is one (btTypedConstraint::getMotorFactor),
    // and with the frame on B its sign is plus.
    const int srow = 5 * s;
    Put(info->m_J1angularAxis + srow, ax1);
    Put(info->m_J2angularAxis + srow, Negate(ax1));
    info->m_constraintError[srow] = btScalar(0.0f);
    const btScalar motorFactor = btScalar(1.0f);
    const btScalar referenceSign = btScalar(1.f);
    info->m_constraintError[srow] += motorFactor * getMotorTargetVelocity() * referenceSign;
    info->m_lowerLimit[srow] = -getMaxMotorImpulse();
    info->m_upperLimit[srow] = getMaxMotorImpulse();
}

#endif

}  // namespace engine::detail
