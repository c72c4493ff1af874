#pragma once
// Private to the physics area: the broadphase of a world's step.
//
// A moving body is kept in the broadphase's tree with room ahead of it: when
// its bounds leave the room it had, it goes back in with its bounds stretched
// along the way it is moving (and a little all round), so a train running along
// the line searches the tree for new neighbours every few steps instead of at
// every step. Static objects keep their exact bounds. The broadphase also keeps
// each object's exact bounds of the step (the shape's, with the contact
// threshold and the move the step is expected to make), from which the narrow
// phase sees that a pair found through the room is still too far apart to touch.

#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::detail {

class StepBroadphase : public btDbvtBroadphase {
public:
    /// How far ahead a moving body's room reaches, in seconds at its speed.
    static constexpr btScalar kLookAhead = 0.2f;
    /// Room all round a moving body's bounds (metres): sways stay inside it.
    static constexpr btScalar kRoom = 0.1f;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

    /// The exact bounds an object was last given (see above).
    const btVector3& BoundsMin(const btBroadphaseProxy& proxy) const { return bounds_[Slot(proxy)].min; }
    const btVector3& BoundsMax(const btBroadphaseProxy& proxy) const { return bounds_[Slot(proxy)].max; }

private:
    struct Bounds {
        btVector3 min;
        btVector3 max;
    };
    static size_t Slot(const btBroadphaseProxy& proxy) { return static_cast<size_t>(proxy.m_uniqueId); }
    void Keep(const btBroadphaseProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax);
    /// A moving proxy whose bounds stay inside its room: Bullet's update with the
    /// room's bounds, without the work that finds they changed nothing.
    void StayInRoom(btDbvtProxy& proxy, btDispatcher* dispatcher);

    std::vector<Bounds> bounds_;  ///< by the proxy's id (ids are handed out counting up)
};

}  // namespace engine::detail
