#pragma once
// Private to the physics area: the Bullet constraints the engine makes for its
// hinge and ball joints.
//
// Bullet's hinge works out its angle at every step for its limits; one without
// limits (the engine's hinges have none) skips that and gives the same rows: the
// angle serves the limits only, and a motor on a hinge without limits does not
// read it. Its rows are set up here too, four lanes at a time in the order of
// btVector3's own operations, so that they are Bullet's to the bit, and from the
// products of the bodies' poses with the hinge's frames only the origins and
// axes the rows use are worked out.

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class FreeHinge : public btHingeConstraint {
public:
    using btHingeConstraint::btHingeConstraint;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;

private:
    /// No limits: neither set (lower above upper) nor in force.
    bool Free() { return !(hasLimit() || !(getLowerLimit() > getUpperLimit()) || getSolveLimit()); }
    /// Free() as getInfo1 found it, for the getInfo2 of the same step (limits do
    /// not change between the two); a getInfo2 without one takes Bullet's way.
    bool freeThisStep_ = false;
    /// btHingeConstraint::getInfo2InternalUsingFrameOffset for a hinge without limits.
    void Rows(btConstraintInfo2* info, const btTransform& transA, const btTransform& transB);
};

/// Bullet's ball joint, without the Jacobian entries it works out at every step
/// for Bullet's old solver, which nothing else reads; its rows are Bullet's own.
class FreeBall : public btPoint2PointConstraint {
public:
    using btPoint2PointConstraint::btPoint2PointConstraint;

    void buildJacobian() override { m_appliedImpulse = btScalar(0.); }
};

}  // namespace engine::detail
