#pragma once
// Private to the physics area: the world's state on top of Bullet. Only the
// physics .cpp files include this header. The world's work is spread over
// files of its own:
//
//   BulletWorld.cpp       Bullet's parts put together, its callbacks, teardown
//   DynamicsWorld.cpp     Bullet's dynamics world without the swept (continuous) tests
//   ColliderRegistry.cpp  records, owners, the objects of static geometry and triggers
//   Shapes.cpp            Bullet shapes from shape descriptions
//   Bodies.cpp            rigid bodies: compound shape, mass, friction, kinematic state
//   Joints.cpp            joints and their constraints
//   Stepper.cpp           poses in, substeps, velocity limit, drag, poses out
//   Solver.cpp            the constraint solver's passes over its rows
//   StaticSeams.cpp       the covered faces of static boxes laid end to end
//   Broadphase.cpp        moving bodies' room ahead in the broadphase, each object's exact bounds
//   NarrowPhase.cpp       the near callback (bodies of one bare shape, trigger skipping, pairs apart)
//   CylinderContacts.cpp  wheel contacts with static boxes and the plane
//   PhysicsEvents.cpp     trigger and contact events

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/internal/Broadphase.h"
#include "platform/physics/internal/BulletTypes.h"
#include "platform/physics/internal/CylinderContacts.h"
#include "platform/physics/internal/DynamicsWorld.h"
#include "platform/physics/internal/NarrowPhase.h"
#include "platform/physics/internal/Shapes.h"
#include "platform/physics/internal/Solver.h"
#include "platform/physics/internal/StaticSeams.h"

namespace engine {
class Collider;
class Joint;
class Rigidbody;
class Scene;
class Transform;
class PhysicsWorld;
}  // namespace engine

namespace engine::detail {

struct BodyRecord;

/// Bullet's collision pools for one world. A level needs a few hundred contact
/// manifolds and pair algorithms; pools of a thousand hold them (past that
/// Bullet takes more from the heap) where its default of 4096 each sits on
/// about 4 MB. The pool's slots must also fit this area's own algorithms.
inline btDefaultCollisionConstructionInfo CollisionConstruction() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    info.m_customCollisionAlgorithmMaxElementSize =
        static_cast<int>(std::max(sizeof(CylinderBoxAlgorithm), sizeof(CylinderPlaneAlgorithm)));
    return info;
}

struct ColliderRecord {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    BodyRecord* body = nullptr;  ///< owning body (solid part of its shape, or a trigger it carries)
    bool placed = false;         ///< present in the world (as an object or as part of a body)
    bool shapeDirty = true;
    bool trigger = false;
    std::vector<ShapeInstance> parts;
    // Own collision objects (static geometry or a trigger). Static geometry gets
    // one object per shape, so that each box of a long wall pairs in the
    // broadphase only with the bodies near it; a trigger is one object.
    struct OwnObject {
        std::unique_ptr<btCollisionObject> object;
        btTransform offset = btTransform::getIdentity();  ///< object pose relative to the collider's transform
    };
    std::unique_ptr<btCompoundShape> ownCompound;  ///< a trigger's shapes when it has several
    std::vector<OwnObject> objects;
    size_t index = 0;  ///< slot in the world's list

    bool HasObjects() const { return !objects.empty(); }
};

/// Pose source of a kinematic body: moved by the world during the substeps.
class KinematicMotionState : public btMotionState {
public:
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& /*t*/) override {}
    btTransform pose = btTransform::getIdentity();
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    /// The body's shapes; null when the body is one shape at its origin, which is
    /// then the body's shape itself (see BareBodyNearCallback).
    std::unique_ptr<btCompoundShape> compound;
    btTransform bareLocal = btTransform::getIdentity();  ///< that one shape's pose in the body (identity within rounding)
    bool bareAtOrigin = true;                            ///< bareLocal is exactly the identity
    btVector3 bareMin{0, 0, 0}, bareMax{0, 0, 0};        ///< that shape's bounds in the body's frame
    KinematicMotionState motion;
    std::vector<ColliderRecord*> solids;
    std::vector<Collider*> childOwner;  ///< compound child index → its collider
    bool shapeDirty = true;
    bool inWorld = false;
    int depth = 0;  ///< depth of its object in the scene tree (parents are written back first)
    // Kinematic move of the current step.
    Vec3 velocityBefore{0.0f};  ///< linear velocity at the start of the current step (impact speeds)
    bool kinematicMove = false;
    btTransform moveFrom = btTransform::getIdentity();
    btTransform moveTo = btTransform::getIdentity();
    size_t index = 0;
};

struct JointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    size_t index = 0;
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct TriggerPair {
    Collider* trigger = nullptr;
    Collider* other = nullptr;
    std::uint64_t lastSeen = 0;  ///< step in which the overlap was last found
};

struct ContactPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint64_t lastSeen = 0;
    Vec3 point{0.0f};
    Vec3 normalOnA{0.0f};  ///< from b towards a
    Vec3 velocityA{0.0f};
    Vec3 velocityB{0.0f};
};

/// An event waiting to be dispatched (after the step, or at a removal).
struct PhysicsEvent {
    enum class Type { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
    Type type = Type::TriggerEnter;
    PairKey key{0, 0};
    Ref<Collider> a;  ///< trigger events: the trigger
    Ref<Collider> b;
    Vec3 point{0.0f};
    Vec3 normalOnA{0.0f};
    Vec3 velocityA{0.0f};
    Vec3 velocityB{0.0f};
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld& owner, Scene& scene);
    ~WorldImpl();

    PhysicsWorld& owner;
    Scene& scene;
    btDefaultCollisionConfiguration configuration{CollisionConstruction()};
    CylinderBoxAlgorithm::CreateFunc cylinderBox{
        configuration.getCollisionAlgorithmCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)};
    CylinderPlaneAlgorithm::CreateFunc cylinderPlane;
    StepDispatcher dispatcher{&configuration};
    StepBroadphase broadphase;
    StepSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btGhostPairCallback ghostPairCallback;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;  ///< kept sorted by depth when structure changes
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds;
    std::vector<ShapeInstance> retiredParts;
    std::uint64_t nextId = 1;
    bool structureDirty = true;
    bool shapesDirty = true;
    bool jointsDirty = true;
    bool eventsSuspended = false;
    bool dispatching = false;
    std::uint64_t step = 0;
    int substep = 0;

    btManifoldArray triggerManifolds;      ///< scratch space of GatherTriggers
    std::vector<ColliderRecord*> triggerRecords;  ///< the trigger colliders, in the order of `colliders`
    /// The colliders with collision objects of their own and their transforms, in the order of `colliders`.
    std::vector<std::pair<ColliderRecord*, Transform*>> ownObjectRecords;
    bool ownObjectsDirty = true;            ///< ownObjectRecords needs making again
    std::vector<Transform*> touchedPoses;  ///< scratch space of PushPoses and ApplyDragAndWriteBack
    bool triggersDirty = true;                    ///< triggerRecords needs making again
    std::vector<PhysicsEvent> stepEvents;  ///< the events of a step (kept to reuse its storage)

    StaticSeams seams;  ///< the covered faces of the static boxes
    std::vector<btCollisionObject*> newStatics;  ///< static objects made and not yet in the world
    std::vector<std::pair<btCollisionObject*, bool>> newTriggers;  ///< the same of triggers (and whether on a body)

    std::map<PairKey, TriggerPair> triggerPairs;
    std::map<PairKey, ContactPair> contactPairs;

    /// Registers this area's cylinder contacts (`own`) or Bullet's own algorithms for cylinder pairs.
    void UseCylinderContacts(bool own);

    // ---- structure (ColliderRegistry.cpp)
    ColliderRecord* AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    BodyRecord* AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);

    /// Brings the Bullet world up to date with the scene: ownership, shapes, joints,
    /// code-set poses; with `staticOnly`, only the static geometry (the rest stays due).
    void Prepare(bool staticOnly = false);
    void ResolveOwners(std::vector<PhysicsEvent>& events);
    BodyRecord* FindOwner(const Collider& c) const;
    void Place(ColliderRecord& r);
    void Unplace(ColliderRecord& r, std::vector<PhysicsEvent>& events);
    void BuildParts(ColliderRecord& r);
    void RebuildOwnObject(ColliderRecord& r);
    /// Puts the objects of static geometry and triggers made since the last call
    /// into the world, static geometry first.
    void AddNewObjects();
    void SortBodies();

    // ---- bodies (Bodies.cpp)
    void RebuildBody(BodyRecord& b);
    void ApplyBodyProperties(BodyRecord& b);

    // ---- joints (Joints.cpp)
    JointRecord* AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void DestroyConstraint(JointRecord& j);
    void CreateJoints();
    /// Sets a hinge's motor to hold it still up to its joint's brake torque (or frees it).
    void ApplyBrake(JointRecord& j);

    // ---- stepping (Stepper.cpp)
    void PushPoses();
    void Step(double dt);
    void AfterSubstep(btScalar h);
    void ApplyDragAndWriteBack(double dt);

    // ---- events (PhysicsEvents.cpp)
    /// Whether an awake component has `hook` (a Component::Hook): events nobody hears are not made.
    bool Heard(std::uint16_t hook) const;
    void GatherEvents(std::vector<PhysicsEvent>& events);
    void GatherTriggers(std::vector<PhysicsEvent>& events);
    void GatherContacts(std::vector<PhysicsEvent>& events);
    void EndPairsOf(std::uint64_t colliderId, std::vector<PhysicsEvent>& events);
    void Dispatch(std::vector<PhysicsEvent>& events);
    void Deliver(const PhysicsEvent& e);

    /// The collider behind a collision object and one of its shape indices.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    ColliderRecord* RecordOf(const Collider* c) const;
    static Vec3 VelocityOf(const Collider* c);
};

bool HasFinitePose(const Transform& t);
/// The transform's pose for Bullet; a pose that is not finite (logged) is the
/// origin instead, so no NaN ever reaches the world.
btTransform PoseOf(const Transform& t);

}  // namespace engine::detail
