#pragma once
// Private to the physics area: the world's state on top of Bullet. Only the
// physics .cpp files include this header.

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
#include "platform/physics/internal/CylinderContacts.h"

namespace engine {
class Collider;
class Joint;
class Rigidbody;
class Scene;
class Transform;
class PhysicsWorld;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

/// What a Bullet collision object's user index says its user pointer is.
enum ObjectKind : int { kKindNone = 0, kKindCollider = 1, kKindBody = 2 };

/// Broadphase groups: which kinds of object may pair up.
enum FilterGroup : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupTrigger = 4,
    kGroupKinematic = 8,
};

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

/// Bit of one face of a box (axis 0..2, positive or negative side) in the
/// covered-face mask a static box object keeps in its second user index.
inline int CoveredFaceBit(int axis, bool positive) { return 1 << (axis * 2 + (positive ? 1 : 0)); }

/// The covered faces of a static box object (see WorldImpl::UpdateCoveredFaces), or 0.
inline int CoveredFacesOf(const btCollisionObject* o) {
    return o->getUserIndex() == kKindCollider && o->getUserIndex2() > 0 ? o->getUserIndex2() : 0;
}

/// One primitive shape of a collider, with its pose in the collider object's frame (scale applied).
struct ShapeInstance {
    std::unique_ptr<btCollisionShape> shape;
    btTransform local;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;  ///< for triangle meshes
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
};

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

/// The narrow phase, able to leave trigger pairs out of all but the last substep
/// of a step: overlaps are read once per step, so finding them more often is waste.
class StepDispatcher : public btCollisionDispatcher {
public:
    explicit StepDispatcher(btCollisionConfiguration* configuration);
    bool skipTriggers = false;
    btManifoldArray manifolds;  ///< scratch space of the near callback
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
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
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

    /// Bounds of static objects added, moved or removed since their boxes'
    /// covered faces were last worked out.
    std::vector<std::pair<btVector3, btVector3>> staticChanges;

    std::map<PairKey, TriggerPair> triggerPairs;
    std::map<PairKey, ContactPair> contactPairs;

    // ---- structure (BulletWorld.cpp)
    ColliderRecord* AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    BodyRecord* AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    JointRecord* AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void DestroyConstraint(JointRecord& j);

    /// Brings the Bullet world up to date with the scene: ownership, shapes, joints, code-set poses.
    void Prepare();
    void ResolveOwners(std::vector<PhysicsEvent>& events);
    BodyRecord* FindOwner(const Collider& c) const;
    void Place(ColliderRecord& r);
    void Unplace(ColliderRecord& r, std::vector<PhysicsEvent>& events);
    void BuildParts(ColliderRecord& r);
    void RebuildOwnObject(ColliderRecord& r);
    void RebuildBody(BodyRecord& b);
    void ApplyBodyProperties(BodyRecord& b);
    void CreateJoints();
    void PushPoses();
    void SortBodies();
    /// Notes a static object's bounds (before a move or removal, after an addition or move).
    void NoteStaticChange(const btCollisionObject& o);
    /// Works out again which faces of the static boxes near the noted changes lie
    /// inside neighbouring static boxes.
    void UpdateCoveredFaces();

    // ---- stepping (BulletWorld.cpp)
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

/// Groups and masks for the broadphase.
inline void FilterFor(bool trigger, bool onBody, bool kinematic, bool isStatic, int& group, int& mask) {
    if (trigger) {
        group = kGroupTrigger;
        mask = kGroupDynamic | kGroupKinematic | (onBody ? kGroupStatic : 0);
    } else if (isStatic) {
        group = kGroupStatic;
        mask = kGroupDynamic | kGroupTrigger;
    } else if (kinematic) {
        group = kGroupKinematic;
        mask = kGroupDynamic | kGroupTrigger;
    } else {
        group = kGroupDynamic;
        mask = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger;
    }
}

}  // namespace engine::detail
