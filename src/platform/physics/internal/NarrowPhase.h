#pragma once
// Private to the physics area: the narrow phase of a world's step.
//
// A body that is one shape at its origin (a wheel, a car's box) is that shape
// itself in Bullet, not a compound of one child; its pairs take the steps a
// compound of that one shape would take, in the same order, so they give the
// same contacts with less bookkeeping. Trigger pairs can be left out of all but
// the last substep of a step: overlaps are read once per step.
//
// A pair whose objects' exact bounds of the step (see Broadphase.h) are apart,
// or whose body lies wholly above the plane it is paired with, and which holds
// nothing the full pass would clear, is passed over: its shapes cannot touch.

#include <btBulletCollisionCommon.h>

namespace engine::detail {

class StepBroadphase;

class StepDispatcher : public btCollisionDispatcher {
public:
    explicit StepDispatcher(btCollisionConfiguration* configuration);
    const StepBroadphase* broadphase = nullptr;  ///< the world's broadphase, which keeps the objects' bounds
    bool skipTriggers = false;                   ///< leave the pairs of trigger objects out
    btManifoldArray manifolds;                   ///< scratch space of the near callback
};

}  // namespace engine::detail
