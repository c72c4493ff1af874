#pragma once
// Private to the physics area: the narrow phase of a world's step.
//
// A body that is one shape at its origin (a wheel, a car's box) is that shape
// itself in Bullet, not a compound of one child; its pairs take the steps a
// compound of that one shape would take, in the same order, so they give the
// same contacts with less bookkeeping. Trigger pairs can be left out of all but
// the last substep of a step: overlaps are read once per step.

#include <btBulletCollisionCommon.h>

namespace engine::detail {

class StepDispatcher : public btCollisionDispatcher {
public:
    explicit StepDispatcher(btCollisionConfiguration* configuration);
    bool skipTriggers = false;  ///< leave the pairs of trigger objects out
    btManifoldArray manifolds;  ///< scratch space of the near callback
};

}  // namespace engine::detail
