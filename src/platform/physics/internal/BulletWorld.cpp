/*
 * Keeps a Bullet world in line with the scene's colliders, bodies and joints, and steps it. Adding
 * or removing a component mostly sets dirty flags, which Prepare works off in a fixed order:
 * owners, shapes, joints, poses, covered faces. Step calls Prepare, feeds forces and kinematic
 * targets to Bullet, applies drag, writes poses back and dispatches events. While Bullet runs,
 * StepNearCallback picks the path for a pair and ContactAdded adjusts contact points. Replaced
 * shapes are retired rather than destroyed at once, since a Bullet body may point to them until it
 * is rebuilt.
 */
#include "platform/physics/internal/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// Bodies slower than this (m/s, rad/s) for two seconds go to sleep; low so that a
// train creeping at a low lever keeps moving.
constexpr btScalar kSleepLinear = 0.05f;
constexpr btScalar kSleepAngular = 0.05f;

// Passes over the constraints in each internal step; the time spent in the solver grows with it.
constexpr int kSolverIterations = 6;

/// Friction of the collider behind one side of a new contact point.
btScalar FrictionOf(const btCollisionObjectWrapper* w, int index) {
    const btCollisionObject* o = w->getCollisionObject();
    // A Bullet body carries a single friction, so the child index of the contact finds the
    // collider in childOwner, which RebuildBody fills in child order. A bare body reports child 0,
    // set by the near callbacks. An index outside the list falls back to the friction of the
    // object itself.
    if (o->getUserIndex() == kKindBody) {
        const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
        if (index >= 0 && static_cast<size_t>(index) < b->childOwner.size()) return b->childOwner[index]->Friction();
    }
    return o->getFriction();
}

/// A contact of `other` with a static box on a face that lies inside a
/// neighbouring box (the seam between two wall boxes laid end to end) is taken
/// on the box's nearest open face instead: the boxes act as one smooth wall, and
/// a wheel pressed into a curved wall slides along it instead of catching on the
/// next box's end. `boxIsB` says which side of the contact point the box is;
/// returns false when the contact is on open faces only and stays as it is.
bool MoveOffCoveredFaces(btManifoldPoint& cp, const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* other,
                         bool boxIsB) {
    const int covered = CoveredFacesOf(box->getCollisionObject());
    // The other shape has to be convex because its deepest point along a direction is needed
    // below. The cast to a box further down relies on covered being nonzero: UpdateCoveredFaces
    // records faces for static boxes only.
    if (covered == 0 || !other->getCollisionShape()->isConvex()) return false;
    const btTransform& boxPose = box->getWorldTransform();
    const btBoxShape& shape = *static_cast<const btBoxShape*>(box->getCollisionShape());
    // Bullet's normal points from B towards A. Turned where needed, it points out of the box here,
    // whichever side the box is on.
    const btVector3 worldNormal = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    btVector3 n = boxPose.getBasis().transpose() * worldNormal;
    bool moved = false;
    for (int axis = 0; axis < 3; ++axis) {
        // Takes out the part of the normal that points through a covered face. With +x covered,
        // (0.6, 0.8, 0) becomes (0, 0.8, 0) and is later normalised to (0, 1, 0).
        if (n[axis] != 0.0f && (covered & CoveredFaceBit(axis, n[axis] > 0.0f)) != 0) {
            n[axis] = 0.0f;
            moved = true;
        }
    }
    if (!moved) return false;
    // Less than about 0.32 of the unit normal is left, too little to give a direction. (1, 0, 0)
    // with +x covered leaves nothing at all.
    if (n.length2() < 0.1f) {
        // Straight into a covered face: take the open face that the other shape's
        // centre lies furthest beyond.
        const btVector3 c = boxPose.invXform(other->getWorldTransform().getOrigin());
        const btVector3 half = shape.getHalfExtentsWithMargin();
        btScalar best = -BT_LARGE_FLOAT;
        for (int axis = 0; axis < 3; ++axis) {
            for (bool positive : {false, true}) {
                if ((covered & CoveredFaceBit(axis, positive)) != 0) continue;
                // How far the centre lies beyond this face, negative when it is behind it. For
                // half extents (2, 1, 1) and a centre at (1.9, 1.3, 0) with +x covered, +y gives
                // 0.3 and wins over -y at -2.3 and both z faces at -1.
                const btScalar beyond = (positive ? c[axis] : -c[axis]) - half[axis];
                if (beyond > best) {
                    best = beyond;
                    n = btVector3(0, 0, 0);
                    n[axis] = positive ? 1.0f : -1.0f;
                }
            }
        }
        // With all six faces covered there is no open face to move to, so the contact keeps its
        // normal.
        if (best == -BT_LARGE_FLOAT) return false;
    }
    n.normalize();
    const btVector3 nWorld = boxPose.getBasis() * n;
    // Depth along the new normal: the other shape's deepest point against the box's face plane.
    const btVector3 onOther = DeepestPoint(*other, nWorld);
    // Any point on the face plane will do here, since just its distance along the normal is used.
    const btVector3 onBox = boxPose(shape.localGetSupportingVertex(n));
    // Negative when the shapes overlap: a face plane at height 1 and a deepest point at 0.95 give
    // -0.05.
    const btScalar distance = (onOther - onBox).dot(nWorld);
    const btVector3 onBoxFace = onOther - nWorld * distance;
    cp.m_distance1 = distance;
    if (boxIsB) {
        cp.m_normalWorldOnB = nWorld;
        cp.m_positionWorldOnA = onOther;
        cp.m_positionWorldOnB = onBoxFace;
    } else {
        // The box is A in this case, so the stored normal, which points from B to A, runs into the
        // box.
        cp.m_normalWorldOnB = -nWorld;
        cp.m_positionWorldOnA = onBoxFace;
        cp.m_positionWorldOnB = onOther;
    }
    const btCollisionObject* a = boxIsB ? other->getCollisionObject() : box->getCollisionObject();
    const btCollisionObject* b = boxIsB ? box->getCollisionObject() : other->getCollisionObject();
    // Bullet works out the world points of a kept contact from these local points in later steps.
    // If they were left alone, the next refresh would bring back the old position. They are in the
    // frames of the collision objects, not of a child shape.
    cp.m_localPointA = a->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = b->getWorldTransform().invXform(cp.m_positionWorldOnB);
    return true;
}

/// Each new or refreshed contact point: the frictions of the two colliders it
/// joins (bodies made of colliders with different frictions), and contacts on
/// covered faces of wall boxes moved to open faces. Runs inside Bullet; touches
/// no game state.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    // The product of the two frictions, 0.5 and 0.8 giving 0.4, held to at most 10.
    cp.m_combinedFriction = std::min<btScalar>(10.0f, FrictionOf(w0, index0) * FrictionOf(w1, index1));
    // Either side may be the box with covered faces. The second call runs only when the first
    // changed nothing, so a contact is moved once at most.
    if (!MoveOffCoveredFaces(cp, w1, w0, true)) MoveOffCoveredFaces(cp, w0, w1, false);
    return true;
}

void TickCallback(btDynamicsWorld* world, btScalar timeStep) {
    // The user info is the WorldImpl given to setInternalTickCallback in the constructor. Bullet
    // calls this at the end of an internal step, after the velocities are solved.
    static_cast<WorldImpl*>(world->getWorldUserInfo())->AfterSubstep(timeStep);
}

bool HasFinitePose(const Transform& t) { return IsFinite(t.Position()) && IsFinite(t.Rotation()); }

/// The transform's pose for Bullet; a pose that is not finite (logged) is the
/// origin instead, so no NaN ever reaches the world.
btTransform PoseOf(const Transform& t) {
    if (!HasFinitePose(t)) {
        LogWarning("physics: refused the non-finite pose of '" + t.GetGameObject().Name() + "'; placed at the origin");
        return btTransform::getIdentity();
    }
    return ToBt(t.Position(), t.Rotation());
}

bool IsIdentity(const btTransform& t) {
    constexpr btScalar kTolerance = 1e-6f;
    // Compares squared lengths, hence the squared tolerance: an offset of up to a millionth of a
    // metre still counts as none.
    if (t.getOrigin().length2() > kTolerance * kTolerance) return false;
    const btMatrix3x3& m = t.getBasis();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (std::fabs(m[i][j] - (i == j ? 1.0f : 0.0f)) > kTolerance) return false;
        }
    }
    return true;
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

/// A cylinder whose support point on a flat face is the middle of the face rather
/// than its rim. Bullet makes one contact point per step for a curved shape on a
/// plane: a wheel on its side would otherwise touch the ground at one rim edge
/// only (always the same side) and steer itself.
template <typename Base, int Axis>
class CentredCylinder : public Base {
public:
    using Base::Base;
    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& v) const override {
        btVector3 s = Base::localGetSupportingVertexWithoutMargin(v);
        // A direction almost square to the axis points at the curved side, where the support point
        // would sit at one end of the width. It is put in the middle instead. For a cylinder along
        // x, (0.01, -1, 0) is within 0.02 and gets x = 0, while (0.05, -1, 0) keeps its rim point.
        if (std::fabs(v[Axis]) <= kFlatFace * v.length()) s[Axis] = 0.0f;
        return s;
    }
    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* vectors, btVector3* out,
                                                           int count) const override {
        // Bullet also asks for support points in batches. Without this override those calls would
        // use the base class's rim points and disagree with the single query.
        for (int i = 0; i < count; ++i) out[i] = localGetSupportingVertexWithoutMargin(vectors[i]);
    }

private:
    static constexpr btScalar kFlatFace = 0.02f;  ///< sine of the tilt (about 1°) still taken as flat
};

btTransform Interpolate(const btTransform& from, const btTransform& to, btScalar f) {
    btTransform out;
    // f runs up to 1 in the last substep, where the result is the target itself; with a single
    // substep the whole move is made at once.
    out.setOrigin(from.getOrigin().lerp(to.getOrigin(), f));
    out.setRotation(from.getRotation().slerp(to.getRotation(), f));
    return out;
}

/// The record of a body that is one bare shape, or null.
const BodyRecord* BareBodyOf(const btCollisionObject* o) {
    // The user pointer holds a BodyRecord for bodies and a ColliderRecord for a collider's own
    // objects, so the kind has to be tested before the cast.
    if (o->getUserIndex() != kKindBody) return nullptr;
    const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
    // RebuildBody leaves compound null when the body uses its one shape directly; that null is the
    // mark of a bare body.
    return b->compound ? nullptr : b;
}

/// Refreshes the points a pair kept from earlier steps (a compound does so before it runs its children).
void RefreshKeptContacts(btBroadphasePair& pair, StepDispatcher& dispatcher, btManifoldResult& result) {
    if (pair.m_algorithm == nullptr) return;
    btManifoldArray& manifolds = dispatcher.manifolds;
    // The array belongs to the dispatcher and is emptied without giving up its memory, so pairs do
    // not allocate one each.
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
        if (manifolds[m]->getNumContacts() == 0) continue;
        result.setPersistentManifold(manifolds[m]);
        result.refreshContactPoints();
        // The result is used again for the shape pair, which has to set a manifold of its own
        // rather than write into this one.
        result.setPersistentManifold(nullptr);
    }
}

/// Ends the shape pair of objects whose bounds have parted, with its contact points.
void DropAlgorithm(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
    if (pair.m_algorithm == nullptr) return;
    // The algorithm was built in memory from the dispatcher, so it is destroyed by hand and the
    // memory given back; delete would be wrong here. The null makes the next touch look up a new
    // algorithm.
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
}

/// Where a bare body's shape stands: the body's pose, times the shape's pose in it unless that is the identity.
btTransform ShapePose(const btCollisionObjectWrapper& body, const BodyRecord& bare) {
    return bare.bareAtOrigin ? body.getWorldTransform() : body.getWorldTransform() * bare.bareLocal;
}

/// Whether the other object's bounds, taken in the body's frame, touch the body's shape there.
bool TouchesInBodyFrame(const btCollisionObjectWrapper& body, const BodyRecord& bare,
                        const btCollisionObjectWrapper& other) {
    btVector3 otherMin, otherMax;
    // Both bounds are compared in the body's own frame, where the body's box fits its shape
    // however the body is turned. bareMin and bareMax already include bareLocal from RebuildBody,
    // so just the body's pose is undone here.
    const btTransform otherInBody = body.getWorldTransform().inverse() * other.getWorldTransform();
    other.getCollisionShape()->getAabb(otherInBody, otherMin, otherMax);
    return TestAabbAgainstAabb2(bare.bareMin, bare.bareMax, otherMin, otherMax);
}

/// A pair of a body that is one bare shape with an object that is not a compound.
/// It takes the steps a compound of that one shape took, in the same order, so its
/// contacts come out as they did with the compound, only cheaper: the kept points
/// are refreshed, the shape pair runs (the body's shape first) only while the
/// shape's bounds touch the other's in the body's frame and in the world, and it
/// is dropped once they part in the world.
void BareBodyNearCallback(btBroadphasePair& pair, StepDispatcher& dispatcher, const btDispatcherInfo& info,
                          const BodyRecord& bare, bool bareIs0) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper& body = bareIs0 ? w0 : w1;
    const btCollisionObjectWrapper& other = bareIs0 ? w1 : w0;
    btManifoldResult result(&w0, &w1);
    // Runs before the bounds tests, so kept points follow the moving objects even in a step where
    // the shape pair itself is not run.
    RefreshKeptContacts(pair, dispatcher, result);
    const btCollisionShape* shape = body.getCollisionShape();
    const btCollisionShape* otherShape = other.getCollisionShape();
    const btTransform shapePose = ShapePose(body, bare);
    btVector3 min0, max0, min1, max1;
    shape->getAabb(shapePose, min0, max0);
    otherShape->getAabb(other.getWorldTransform(), min1, max1);
    const bool touching = TestAabbAgainstAabb2(min0, max0, min1, max1);
    if (touching && TouchesInBodyFrame(body, bare, other)) {
        // Stands in for child 0 of a compound: the parent wrapper is the body and the index is 0,
        // which FrictionOf later uses for childOwner. It has to live until processCollision
        // returns, as the result points to it.
        const btCollisionObjectWrapper part(&body, shape, body.getCollisionObject(), shapePose, bare.bareLocal, -1, 0);
        if (pair.m_algorithm == nullptr) {
            // The body's shape comes first whichever proxy it is. The algorithm is kept with the
            // pair between steps, so processCollision has to be given the same order each time.
            pair.m_algorithm = dispatcher.findAlgorithm(&part, &other, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        if (bareIs0) {
            result.setBody0Wrap(&part);
            result.setShapeIdentifiersA(-1, 0);
        } else {
            result.setBody1Wrap(&part);
            result.setShapeIdentifiersB(-1, 0);
        }
        pair.m_algorithm->processCollision(&part, &other, info, &result);
    }
    // Depends on the world bounds alone. When those still touch but the test in the body's frame
    // fails, the algorithm and its contact points are kept for the next step.
    if (!touching) DropAlgorithm(pair, dispatcher);
}

/// A pair of two bodies that are each one bare shape: the steps a pair of two
/// compounds of one shape each took, in the same order.
void BareBodiesNearCallback(btBroadphasePair& pair, StepDispatcher& dispatcher, const btDispatcherInfo& info,
                            const BodyRecord& bare0, const BodyRecord& bare1) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    btManifoldResult result(&w0, &w1);
    RefreshKeptContacts(pair, dispatcher, result);
    const btCollisionShape* shape0 = o0->getCollisionShape();
    const btCollisionShape* shape1 = o1->getCollisionShape();
    const btTransform pose0 = ShapePose(w0, bare0);
    const btTransform pose1 = ShapePose(w1, bare1);
    btVector3 min0, max0, min1, max1;
    shape0->getAabb(pose0, min0, max0);
    shape1->getAabb(pose1, min1, max1);
    const bool touching = TestAabbAgainstAabb2(min0, max0, min1, max1);
    // The two one-leaf trees, the second brought into the first's frame.
    const auto leavesTouch = [&] {
        btVector3 movedMin1, movedMax1;
        // The second body's stored bounds are carried through its own pose and back through the
        // first body's. bareMin and bareMax include each shape's local pose, so bareLocal must not
        // be applied again.
        btTransformAabb(bare1.bareMin, bare1.bareMax, 0.0f, w0.getWorldTransform().inverse() * w1.getWorldTransform(),
                        movedMin1, movedMax1);
        return TestAabbAgainstAabb2(bare0.bareMin, bare0.bareMax, movedMin1, movedMax1);
    };
    if (touching && leavesTouch()) {
        // Both sides stand in as child 0 of their body, so that friction and collider lookups by
        // index work for the two of them.
        const btCollisionObjectWrapper part0(&w0, shape0, o0, pose0, -1, 0);
        const btCollisionObjectWrapper part1(&w1, shape1, o1, pose1, -1, 0);
        if (pair.m_algorithm == nullptr) {
            pair.m_algorithm = dispatcher.findAlgorithm(&part0, &part1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        result.setBody0Wrap(&part0);
        result.setBody1Wrap(&part1);
        result.setShapeIdentifiersA(-1, 0);
        result.setShapeIdentifiersB(-1, 0);
        pair.m_algorithm->processCollision(&part0, &part1, info, &result);
    }
    if (!touching) DropAlgorithm(pair, dispatcher);
}

void StepNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // The cast holds because StepDispatcher's constructor is what installs this callback.
    auto& step = static_cast<StepDispatcher&>(dispatcher);
    // Step sets skipTriggers for the substeps before the last. A skipped pair keeps its algorithm
    // and its points. With one substep nothing is skipped.
    if (step.skipTriggers &&
        ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kGroupTrigger) != 0) {
        return;
    }
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const BodyRecord* bare0 = BareBodyOf(o0);
    const BodyRecord* bare1 = BareBodyOf(o1);
    // Two bare bodies take the path without compounds, and so does one bare body against anything
    // that is not a compound. A body of several shapes, or a trigger made of several parts, goes
    // to Bullet's own callback.
    if (bare0 != nullptr && bare1 != nullptr) {
        BareBodiesNearCallback(pair, step, info, *bare0, *bare1);
    } else if (bare0 != nullptr && !o1->getCollisionShape()->isCompound()) {
        BareBodyNearCallback(pair, step, info, *bare0, true);
    } else if (bare1 != nullptr && !o0->getCollisionShape()->isCompound()) {
        BareBodyNearCallback(pair, step, info, *bare1, false);
    } else {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
}

}  // namespace

StepDispatcher::StepDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    setNearCallback(&StepNearCallback);
}

WorldImpl::WorldImpl(PhysicsWorld& o, Scene& s) : owner(o), scene(s) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Ghost objects, which the triggers are, get their list of overlapping pairs through this
    // callback; without it the lists would stay empty.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairCallback);
    // The final false asks for the call after the internal step rather than before it, so that
    // AfterSubstep limits the speeds the solver has produced.
    world.setInternalTickCallback(&TickCallback, this, false);
    // This is one global pointer for the whole of Bullet, so each world sets the same function.
    // Bullet calls it just for contacts where one of the objects has CF_CUSTOM_MATERIAL_CALLBACK.
    gContactAddedCallback = &ContactAdded;
    // Bullet looks up an algorithm by the ordered pair of shape types, so both orders are
    // registered.
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &cylinderBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, &cylinderBox);
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, STATIC_PLANE_PROXYTYPE, &cylinderPlane);
    dispatcher.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, &cylinderPlane);
    // Only moving objects refresh their bounds each substep; static geometry is
    // refreshed when its transform changes (PushPoses).
    world.setForceUpdateAllAabbs(false);
    // Push penetrating bodies apart without adding momentum, so that a body that
    // runs into a wall stops there instead of rebounding.
    world.getSolverInfo().m_splitImpulse = 1;
    // Bullet uses the split impulse for contacts whose distance is below this threshold.
    // Penetration counts as negative distance, so 0 takes in each overlapping contact, however
    // shallow.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    // The solver takes the constraints in a shuffled order (the same from run to
    // run): in a fixed order a train of five cars on hinged wheels does not
    // settle but creeps on at half a metre a second when it should come to rest.
    // Six passes a step then hold it on its wheels and in its guide walls.
    world.getSolverInfo().m_solverMode |= SOLVER_RANDMIZE_ORDER;
    world.getSolverInfo().m_numIterations = kSolverIterations;
}

WorldImpl::~WorldImpl() {
    // Objects moved to another scene (kept across scene loads) carry on in that scene's world.
    std::vector<Collider*> movedColliders;
    std::vector<Rigidbody*> movedBodies;
    std::vector<Joint*> movedJoints;
    // True for an enabled component whose object now belongs to another scene; the rest are just
    // let go.
    auto moved = [this](const Component& c) { return &c.GetGameObject().GetScene() != &scene && c.IsActiveAndEnabled(); };
    for (auto& j : joints) {
        // Constraints refer to the Bullet bodies of both sides, so they leave the world before the
        // bodies do.
        DestroyConstraint(*j);
        j->joint->world_ = nullptr;
        j->joint->record_ = nullptr;
        if (moved(*j->joint)) movedJoints.push_back(j->joint);
    }
    for (auto& c : colliders) {
        for (auto& o : c->objects) world.removeCollisionObject(o.object.get());
        c->collider->world_ = nullptr;
        c->collider->record_ = nullptr;
        if (moved(*c->collider)) movedColliders.push_back(c->collider);
    }
    for (auto& b : bodies) {
        if (b->inWorld) {
            // Saved so that a body moving to another scene keeps its speed: RebuildBody there
            // starts from the pending velocities.
            b->rb->pendingVelocity_ = FromBt(b->body->getLinearVelocity());
            b->rb->pendingAngularVelocity_ = FromBt(b->body->getAngularVelocity());
            world.removeRigidBody(b->body.get());
        }
        b->rb->world_ = nullptr;
        b->rb->record_ = nullptr;
        if (moved(*b->rb)) movedBodies.push_back(b->rb);
    }
    // Runs after all records are let go, because OnEnable returns at once while world_ is still
    // set. Bodies are registered ahead of the colliders and joints that may belong to them.
    for (Rigidbody* rb : movedBodies) rb->OnEnable();
    for (Collider* c : movedColliders) c->OnEnable();
    for (Joint* j : movedJoints) j->OnEnable();
}

// ---- registration -------------------------------------------------------------

ColliderRecord* WorldImpl::AddCollider(Collider& c) {
    // Makes the record only. The owner is found, and the shapes built, in the next Prepare, when
    // the other components of the object may have been added too.
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    // Bodies and colliders draw from the same counter, so an id is not shared between the two.
    r->id = nextId++;
    r->index = colliders.size();
    ColliderRecord* raw = r.get();
    colliders.push_back(std::move(r));
    structureDirty = true;
    triggersDirty = true;
    ownObjectsDirty = true;
    return raw;
}

void WorldImpl::RemoveCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (r == nullptr) return;
    std::vector<PhysicsEvent> events;
    if (r->placed) Unplace(*r, events);
    const size_t i = r->index;
    // Removes in constant time by moving the last record into the gap. With records 0, 1 and 2,
    // removing 0 puts the last one at place 0, and its index has to follow. For the last record
    // itself the swap changes nothing.
    std::swap(colliders[i], colliders.back());
    colliders[i]->index = i;
    // Keep the parts alive until the owning body has been rebuilt.
    colliders.pop_back();
    triggersDirty = true;
    // ownObjectRecords holds plain pointers to records, so PushPoses must rebuild the list before
    // it walks it again.
    ownObjectsDirty = true;
    c.record_ = nullptr;
    c.world_ = nullptr;
    // Comes last, when the record is gone and the lists are whole again, because a hook may add or
    // remove objects itself.
    Dispatch(events);
}

BodyRecord* WorldImpl::AddBody(Rigidbody& rb) {
    // The Bullet body is not made here but in RebuildBody. structureDirty makes ResolveOwners look
    // again at which colliders now belong to this body.
    auto b = std::make_unique<BodyRecord>();
    b->rb = &rb;
    b->id = nextId++;
    BodyRecord* raw = b.get();
    bodies.push_back(std::move(b));
    structureDirty = true;
    shapesDirty = true;
    return raw;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (b == nullptr) return;
    std::vector<PhysicsEvent> events;
    for (auto& j : joints) {
        // Joints on either side lose their constraint before the Bullet body it refers to is
        // destroyed. The joints stay registered and CreateJoints tries them again.
        if (j->a == b || j->b == b) DestroyConstraint(*j);
    }
    for (auto& c : colliders) {
        // The colliders outlive the body. Unplaced here, they are placed again by ResolveOwners,
        // on a body further up or as static objects. Triggers are covered too, since they also
        // remember their body.
        if (c->body == b && c->placed) Unplace(*c, events);
        if (c->body == b) c->body = nullptr;
    }
    if (b->body) {
        // Kept so that a body that is disabled and enabled again goes on with the velocity it had.
        rb.pendingVelocity_ = FromBt(b->body->getLinearVelocity());
        rb.pendingAngularVelocity_ = FromBt(b->body->getAngularVelocity());
        if (b->inWorld) world.removeRigidBody(b->body.get());
    }
    if (b->compound) retiredCompounds.push_back(std::move(b->compound));
    // Erased in place rather than swapped, which keeps the remaining bodies in depth order. Their
    // index values are renewed by SortBodies, as structureDirty is set below.
    bodies.erase(std::find_if(bodies.begin(), bodies.end(), [b](const auto& p) { return p.get() == b; }));
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    structureDirty = true;
    jointsDirty = true;
    Dispatch(events);
}

JointRecord* WorldImpl::AddJoint(Joint& j) {
    auto r = std::make_unique<JointRecord>();
    r->joint = &j;
    r->index = joints.size();
    JointRecord* raw = r.get();
    joints.push_back(std::move(r));
    jointsDirty = true;
    return raw;
}

void WorldImpl::RemoveJoint(Joint& j) {
    JointRecord* r = j.record_;
    if (r == nullptr) return;
    // The constraint has to leave the Bullet world while the record that owns it still exists.
    DestroyConstraint(*r);
    const size_t i = r->index;
    std::swap(joints[i], joints.back());
    joints[i]->index = i;
    joints.pop_back();
    j.record_ = nullptr;
    j.world_ = nullptr;
}

void WorldImpl::DestroyConstraint(JointRecord& j) {
    // Calling this for a joint without a constraint is harmless: it just clears the body links.
    // After a real removal the flag makes the next Prepare build the constraint anew, if the joint
    // is still there.
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        jointsDirty = true;
    }
    j.a = nullptr;
    j.b = nullptr;
}

// ---- bringing the world up to date ------------------------------------------

void WorldImpl::Prepare() {
    // Exit events from moved colliders are gathered here and sent at the very end, so that hooks
    // find the world up to date and cannot change the lists while they are walked.
    std::vector<PhysicsEvent> events;
    if (structureDirty) {
        // Runs first because it decides which body a shape belongs to and marks the shapes that
        // need building. New or changed bodies may let a waiting joint be made, hence jointsDirty.
        ResolveOwners(events);
        SortBodies();
        structureDirty = false;
        jointsDirty = true;
    }
    if (shapesDirty) {
        for (auto& c : colliders) {
            ColliderRecord& r = *c;
            if (!r.placed || !r.shapeDirty) continue;
            BuildParts(r);
            r.shapeDirty = false;
            // Solid shapes on a body are not put in the world singly. The body is marked and
            // rebuilt once in the loop below, however many of its colliders have changed.
            if (r.body != nullptr && !r.trigger) {
                r.body->shapeDirty = true;
            } else {
                RebuildOwnObject(r);
            }
        }
        for (auto& b : bodies) {
            if (b->shapeDirty) RebuildBody(*b);
        }
        // By now the rebuilt bodies and objects use their new shapes, so nothing in the world
        // points to the retired ones. Clearing them any earlier would leave Bullet with dangling
        // pointers.
        retiredParts.clear();
        retiredCompounds.clear();
        shapesDirty = false;
    }
    // Follows the rebuild because a joint needs the Bullet bodies of both sides to exist.
    if (jointsDirty) CreateJoints();
    PushPoses();
    // Follows PushPoses, which may move static boxes and so change which faces lie inside a
    // neighbour.
    UpdateCoveredFaces();
    Dispatch(events);
}

BodyRecord* WorldImpl::FindOwner(const Collider& c) const {
    for (const GameObject* g = &c.GetGameObject(); g != nullptr; g = g->Parent()) {
        for (Rigidbody* rb : g->GetComponents<Rigidbody>()) {
            // The nearest registered body wins, starting with the collider's own object. A
            // disabled body has no record, so the search goes on past it and the collider joins a
            // body further up, if there is one.
            if (rb->record_ != nullptr && rb->world_ == &owner) return rb->record_;
        }
    }
    return nullptr;
}

void WorldImpl::ResolveOwners(std::vector<PhysicsEvent>& events) {
    for (auto& c : colliders) {
        ColliderRecord& r = *c;
        BodyRecord* wanted = FindOwner(*r.collider);
        // Nothing to do when the owner and the trigger flag are as they were when placed, so an
        // unrelated change does not end the contacts of this collider.
        if (r.placed && wanted == r.body && r.trigger == r.collider->IsTrigger()) continue;
        if (r.placed) Unplace(r, events);
        r.body = wanted;
        Place(r);
    }
}

void WorldImpl::Place(ColliderRecord& r) {
    r.placed = true;
    // A copy of the flag as it was when placed. ShapeChanged and ResolveOwners compare it with the
    // collider's present value to notice a change.
    r.trigger = r.collider->IsTrigger();
    triggersDirty = true;
    // Solids on a body become part of its shape. A trigger remembers its body but gets a ghost
    // object of its own, which PushPoses moves along.
    if (r.body != nullptr && !r.trigger) {
        r.body->solids.push_back(&r);
        r.body->shapeDirty = true;
    }
    r.shapeDirty = true;
    shapesDirty = true;
}

void WorldImpl::Unplace(ColliderRecord& r, std::vector<PhysicsEvent>& events) {
    EndPairsOf(r.id, events);
    ownObjectsDirty = true;
    for (auto& o : r.objects) {
        // Noted while the object still exists and has its pose: boxes next to it may have a face
        // that is open once it is gone.
        NoteStaticChange(*o.object);
        world.removeCollisionObject(o.object.get());
    }
    r.objects.clear();
    if (r.ownCompound) retiredCompounds.push_back(std::move(r.ownCompound));
    if (r.body != nullptr) {
        auto& s = r.body->solids;
        const auto it = std::find(s.begin(), s.end(), &r);
        if (it != s.end()) {
            s.erase(it);
            // The body's compound still contains this shape until RebuildBody runs, which is why
            // the parts are retired below instead of destroyed.
            r.body->shapeDirty = true;
            shapesDirty = true;
        }
    }
    for (ShapeInstance& p : r.parts) retiredParts.push_back(std::move(p));
    r.parts.clear();
    r.placed = false;
}

void WorldImpl::BuildParts(ColliderRecord& r) {
    // The old shapes may still be in use by a body or an object, so they are kept until Prepare
    // has replaced them.
    for (ShapeInstance& p : r.parts) retiredParts.push_back(std::move(p));
    r.parts.clear();
    std::vector<ShapePart> desc;
    r.collider->DescribeShape(desc);
    // Poses handed to Bullet hold position and rotation only, so the scale is worked into the
    // sizes and offsets here. Its sign is dropped because Bullet shapes need positive sizes.
    const Vec3 s = glm::abs(r.collider->GetTransform().LossyScale());
    const bool onBody = r.body != nullptr && !r.trigger;
    for (const ShapePart& d : desc) {
        ShapeInstance inst;
        inst.local = btTransform(ToBt(d.rotation), ToBt(d.center * s));
        const int axis = std::clamp(d.axis, 0, 2);
        const float axisScale = s[axis];
        // Radius follows the larger of the two scales across the axis. For axis y these are z and
        // x: with scale (2, 3, 1) a radius of 0.5 becomes 1.
        const float radialScale = MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        switch (d.kind) {
            case ShapePart::Kind::Box:
                // Part sizes are full lengths while Bullet wants half extents: a size of (4, 2, 1)
                // at scale 1 gives (2, 1, 0.5).
                inst.shape = std::make_unique<btBoxShape>(ToBt(d.size * s * 0.5f));
                break;
            case ShapePart::Kind::Sphere:
                // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale
                // (1, 2, 3) becomes 1.5.
                inst.shape = std::make_unique<btSphereShape>(d.size.x * std::max({s.x, s.y, s.z}));
                break;
            case ShapePart::Kind::Capsule: {
                const float radius = d.size.x * radialScale;
                // Bullet's capsule height leaves out the caps. A height of 2 at axis scale 3 with
                // radius 1 gives 6 - 2 = 4. A capsule shorter than its two caps becomes a sphere
                // instead of getting a negative length.
                const float straight = std::max(0.0f, d.size.y * axisScale - 2.0f * radius);
                if (axis == 0) inst.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
                if (axis == 1) inst.shape = std::make_unique<btCapsuleShape>(radius, straight);
                if (axis == 2) inst.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
                break;
            }
            case ShapePart::Kind::Cylinder: {
                const float radius = d.size.x * radialScale;
                const float half = 0.5f * d.size.y * axisScale;
                if (axis == 0) {
                    inst.shape = std::make_unique<CentredCylinder<btCylinderShapeX, 0>>(btVector3(half, radius, radius));
                }
                if (axis == 1) {
                    inst.shape = std::make_unique<CentredCylinder<btCylinderShape, 1>>(btVector3(radius, half, radius));
                }
                if (axis == 2) {
                    inst.shape = std::make_unique<CentredCylinder<btCylinderShapeZ, 2>>(btVector3(radius, radius, half));
                }
                break;
            }
            case ShapePart::Kind::Plane:
                if (onBody) {
                    LogWarning("PlaneCollider on a Rigidbody is ignored: planes are static geometry");
                    continue;
                }
                inst.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
                break;
            case ShapePart::Kind::Mesh: {
                if (onBody) {
                    LogWarning("MeshCollider on a Rigidbody is ignored: meshes are static geometry");
                    continue;
                }
                // The part is dropped without a shape when it has no mesh or less than one
                // triangle. If no part is left, RebuildOwnObject puts nothing in the world.
                if (!d.mesh || d.mesh->indices.size() < 3) continue;
                for (std::uint32_t i : d.mesh->indices) inst.meshIndices.push_back(static_cast<int>(i));
                // Cuts off an unfinished triangle at the end: 8 indices become 6.
                inst.meshIndices.resize(inst.meshIndices.size() / 3 * 3);
                for (const Vec3& v : d.mesh->vertices) {
                    inst.meshVertices.push_back(v.x * s.x);
                    inst.meshVertices.push_back(v.y * s.y);
                    inst.meshVertices.push_back(v.z * s.z);
                }
                // Bullet keeps pointers to these arrays and does not copy them, so the index and
                // vertex storage has to live as long as the shape and must not grow from here on.
                inst.meshData = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(inst.meshIndices.size() / 3), inst.meshIndices.data(), 3 * sizeof(int),
                    static_cast<int>(d.mesh->vertices.size()), inst.meshVertices.data(), 3 * sizeof(btScalar));
                inst.shape = std::make_unique<btBvhTriangleMeshShape>(inst.meshData.get(), true);
                break;
            }
        }
        if (inst.shape) r.parts.push_back(std::move(inst));
    }
}

void WorldImpl::RebuildOwnObject(ColliderRecord& r) {
    ownObjectsDirty = true;
    for (auto& o : r.objects) {
        // The old bounds are noted before removal and the new ones after adding, so that
        // neighbours at both places check their covered faces again.
        NoteStaticChange(*o.object);
        world.removeCollisionObject(o.object.get());
    }
    r.objects.clear();
    if (r.ownCompound) retiredCompounds.push_back(std::move(r.ownCompound));
    // Reached after the old objects are removed, so a collider whose shape has become empty also
    // vanishes from the world.
    if (r.parts.empty()) return;
    const btTransform pose = PoseOf(r.collider->GetTransform());
    auto add = [&](btCollisionShape* shape, const btTransform& offset) {
        ColliderRecord::OwnObject o;
        if (r.trigger) {
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // A trigger on a body moves with it; a trigger of its own never moves, so its
            // bounds need no refresh in every substep (bodies moving into it still pair up).
            ghost->setActivationState(r.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            o.object = std::move(ghost);
        } else {
            o.object = std::make_unique<btCollisionObject>();
            o.object->setCollisionFlags(o.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            o.object->setActivationState(ISLAND_SLEEPING);  // never moved by the simulation
        }
        // BareBodyOf, FrictionOf and IsStaticSolid tell these objects from bodies by the index;
        // the pointer leads back to the record.
        o.object->setUserPointer(&r);
        o.object->setUserIndex(kKindCollider);
        o.object->setCollisionShape(shape);
        o.object->setFriction(r.collider->Friction());
        o.object->setRestitution(r.collider->Restitution());
        o.object->setWorldTransform(pose * offset);
        // Kept because PushPoses places the object again as pose * offset whenever the transform
        // moves.
        o.offset = offset;
        int group = 0;
        int mask = 0;
        FilterFor(r.trigger, r.body != nullptr, false, !r.trigger, group, mask);
        world.addCollisionObject(o.object.get(), group, mask);
        NoteStaticChange(*o.object);
        r.objects.push_back(std::move(o));
    };
    // Solid parts get an object each, so that a wall box stays a plain box with faces that
    // CoveredFaces can test. A trigger of several parts becomes one ghost over a compound.
    if (r.parts.size() == 1 || !r.trigger) {
        for (ShapeInstance& p : r.parts) add(p.shape.get(), p.local);
        return;
    }
    r.ownCompound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.parts.size()));
    for (ShapeInstance& p : r.parts) r.ownCompound->addChildShape(p.local, p.shape.get());
    add(r.ownCompound.get(), btTransform::getIdentity());
}

void WorldImpl::RebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    if (b.inWorld) {
        // Taken out of the world before its shape and mass change, so that Bullet drops the pairs
        // and contact points made with the old shape. It is added again at the end.
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // A body that exists keeps its simulated pose; only a new one starts from the transform.
    const btTransform bodyPose = b.body ? b.body->getWorldTransform() : PoseOf(rb.GetTransform());
    const btTransform toBody = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    b.childOwner.clear();
    for (ColliderRecord* s : b.solids) {
        // The collider's pose seen from the body: a body at (5, 0, 0) and a collider at (5, 1, 0),
        // neither turned, give (0, 1, 0).
        const btTransform rel = toBody * PoseOf(s->collider->GetTransform());
        for (ShapeInstance& p : s->parts) {
            compound->addChildShape(rel * p.local, p.shape.get());
            // One entry per child, in the order the children are added. Contacts and rays report a
            // child index, and this list turns it back into the collider.
            b.childOwner.push_back(s->collider);
        }
    }
    // The Bullet body still points to the old compound until setCollisionShape below. Moving it
    // out also leaves b.compound null, which marks a bare body if the branch below does not fill
    // it again.
    if (b.compound) retiredCompounds.push_back(std::move(b.compound));
    btCollisionShape* shape = nullptr;
    if (compound->getNumChildShapes() == 1 && IsIdentity(compound->getChildTransform(0))) {
        // One shape at the body's origin (a wheel, a car's box): the body is that
        // shape, and its pairs skip the compound's bookkeeping.
        shape = compound->getChildShape(0);
        b.bareLocal = compound->getChildTransform(0);
        // Stricter than IsIdentity, which allows a small tolerance. ShapePose leaves out the
        // multiplication only when it would change nothing at all.
        b.bareAtOrigin =
            b.bareLocal.getOrigin() == btVector3(0, 0, 0) && b.bareLocal.getBasis() == btMatrix3x3::getIdentity();
        shape->getAabb(b.bareLocal, b.bareMin, b.bareMax);
    } else {
        b.compound = std::move(compound);
        shape = b.compound.get();
    }
    // The Bullet body is made once and then reused for as long as the record lives, because
    // constraints hold references to it across rebuilds.
    if (!b.body) {
        // The mass of 1 just gets the body constructed; ApplyBodyProperties sets the real mass and
        // inertia below.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kKindBody);
        b.body->setWorldTransform(bodyPose);
        b.body->setInterpolationWorldTransform(bodyPose);
        b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
        b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
        b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        // Bullet's own damping stays off, since ApplyDragAndWriteBack applies the drag and would
        // otherwise slow the body twice.
        b.body->setDamping(0.0f, 0.0f);
    } else {
        b.body->setCollisionShape(shape);
    }
    // Comes before addRigidBody, so that Bullet and the collision filter see the body as kinematic
    // or dynamic from the start.
    ApplyBodyProperties(b);
    int group = 0;
    int mask = 0;
    FilterFor(false, true, rb.IsKinematic(), false, group, mask);
    world.addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    b.shapeDirty = false;
}

void WorldImpl::ApplyBodyProperties(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags();
    if (rb.IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMotionState makes the body take its pose from the motion state at once, so the
        // present pose has to be stored there first or the body would jump.
        b.motion.pose = body.getWorldTransform();
        body.setMotionState(&b.motion);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body must stay active, because Bullet reads the motion state of active
        // kinematic bodies only.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        // Without a motion state Bullet keeps the pose in the body alone; poses are written back
        // by ApplyDragAndWriteBack.
        body.setMotionState(nullptr);
        float mass = rb.Mass();
        // Bullet takes a mass of 0 to mean a body that does not move, so zero and negative values
        // are replaced.
        if (!(mass > 0.0f)) {
            LogWarning("Rigidbody mass must be positive; using 1 kg");
            mass = 1.0f;
        }
        btVector3 inertia(0, 0, 0);
        const int children = b.compound ? b.compound->getNumChildShapes() : 1;
        if (!b.compound) {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        } else if (children == 1) {
            // Bullet works out a compound's inertia from the box around its children. A lone child
            // that is off the origin is asked directly, which gives the inertia of its true shape.
            b.compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
        } else if (children > 1) {
            b.compound->calculateLocalInertia(mass, inertia);
        } else {
            // A body without shapes still needs some inertia to turn: 5 kg gets 0.5 about each
            // axis.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        // Left over from a kinematic time. Bullet ignores an ordinary change away from this state,
        // so it is forced; otherwise the body could not sleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    // No gyroscopic term (as in the usual game engines): with it, fast-spinning
    // wheels on hinges wobble out of their axles.
    body.setFlags((body.getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // The flag set above keeps Bullet from putting the world's gravity back when the body is
    // added, so UseGravity(false) holds.
    body.setGravity(rb.UseGravity() && !rb.IsKinematic() ? world.getGravity() : btVector3(0, 0, 0));
    const Collider* first = b.solids.empty() ? nullptr : b.solids.front()->collider;
    body.setFriction(first != nullptr ? first->Friction() : 0.6f);
    bool mixed = false;
    // first is not null inside the loop, since there is then at least one solid.
    for (const ColliderRecord* s : b.solids) mixed = mixed || s->collider->Friction() != first->Friction();
    if (mixed) {
        // The flag makes Bullet call ContactAdded, which looks up the friction of the touched
        // collider. With one friction for all solids, the value set on the body is enough and the
        // call is saved.
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    body.setRestitution(first != nullptr ? first->Restitution() : 0.0f);
    // A sleeping body would not notice the new mass or gravity until something touched it.
    body.activate(true);
}

void WorldImpl::CreateJoints() {
    // Cleared before the loop, so a joint that cannot be made yet is not tried in each Prepare. A
    // body added later sets structureDirty, which raises this flag again.
    jointsDirty = false;
    for (auto& jr : joints) {
        JointRecord& r = *jr;
        if (r.constraint) continue;
        Joint& j = *r.joint;
        BodyRecord* a = nullptr;
        for (Rigidbody* rb : j.GetGameObject().GetComponents<Rigidbody>()) {
            if (rb->record_ != nullptr && rb->world_ == &owner) a = rb->record_;
        }
        BodyRecord* b = nullptr;
        if (Rigidbody* other = j.ConnectedBody()) {
            if (other->record_ == nullptr || other->world_ != &owner) continue;  // waits for that body
            b = other->record_;
        }
        // Left without a constraint while a Bullet body is missing, or when both ends are the same
        // body. With b null the joint holds its body to the world.
        if (a == nullptr || !a->body || (b != nullptr && !b->body) || a == b) continue;
        const btTransform poseA = a->body->getWorldTransform();
        // The anchor goes to world space and then into each body's frame, so both pivots start at
        // the same point. With bodies at x = 2 and x = 4, unturned, and an anchor at x = 3, they
        // are 1 and -1.
        const btVector3 anchorWorld = ToBt(j.GetTransform().TransformPoint(j.Anchor()));
        const btVector3 pivotA = poseA.inverse()(anchorWorld);
        std::unique_ptr<btTypedConstraint> c;
        switch (j.JointKind()) {
            case Joint::Kind::Hinge: {
                const auto& hinge = static_cast<const HingeJoint&>(j);
                btVector3 axisWorld = ToBt(j.GetTransform().TransformDirection(hinge.Axis()));
                // A zero axis cannot be normalised and would give NaN, so the x axis takes its
                // place.
                if (axisWorld.length2() < 1e-12f) axisWorld = btVector3(1, 0, 0);
                axisWorld.normalize();
                const btVector3 axisA = poseA.getBasis().transpose() * axisWorld;
                if (b != nullptr) {
                    const btTransform poseB = b->body->getWorldTransform();
                    c = std::make_unique<btHingeConstraint>(*a->body, *b->body, pivotA, poseB.inverse()(anchorWorld),
                                                            axisA, poseB.getBasis().transpose() * axisWorld);
                } else {
                    c = std::make_unique<btHingeConstraint>(*a->body, pivotA, axisA);
                }
                break;
            }
            case Joint::Kind::Fixed: {
                const btTransform frameA(btQuaternion::getIdentity(), pivotA);
                if (b != nullptr) {
                    // The frame of A is carried to the world and into B, so the present placing of
                    // the two bodies is the one the joint holds.
                    const btTransform frameB = b->body->getWorldTransform().inverse() * poseA * frameA;
                    c = std::make_unique<btFixedConstraint>(*a->body, *b->body, frameA, frameB);
                } else {
                    c = std::make_unique<btFixedConstraint>(*a->body, btTypedConstraint::getFixedBody(), frameA,
                                                            poseA * frameA);
                }
                break;
            }
            case Joint::Kind::Ball:
                if (b != nullptr) {
                    c = std::make_unique<btPoint2PointConstraint>(*a->body, *b->body, pivotA,
                                                                  b->body->getWorldTransform().inverse()(anchorWorld));
                } else {
                    c = std::make_unique<btPoint2PointConstraint>(*a->body, pivotA);
                }
                break;
        }
        // The true turns off collisions between the two joined bodies, so that a wheel does not
        // rub against the car it is hinged to. Bullet stores just the pointer; the record owns the
        // constraint.
        world.addConstraint(c.get(), true);
        r.constraint = std::move(c);
        r.a = a;
        r.b = b;
    }
}

void WorldImpl::PushPoses() {
    std::vector<Transform*>& seen = touchedPoses;
    seen.clear();
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld) continue;
        Transform& t = b.rb->GetTransform();
        if (b.rb->IsKinematic()) {
            // A move asked for by MovePosition or MoveRotation goes before a change of the
            // transform. Otherwise a changed transform becomes the target of the next step, so the
            // body travels there and pushes what it meets.
            if (!b.kinematicMove && t.HasChanged() && HasFinitePose(t)) {
                b.moveTo = PoseOf(t);
                b.kinematicMove = true;
            }
            // The start is read here on each call. The body does not move between Prepare and
            // Step, so extra calls made by queries do no harm.
            if (b.kinematicMove) b.moveFrom = b.body->getWorldTransform();
        } else if (t.HasChanged() && b.rb->Refuses("pose", HasFinitePose(t))) {
            // A pose that is not finite moves nothing: the body stays where it was.
        } else if (t.HasChanged()) {
            const btTransform pose = PoseOf(t);
            // A changed transform teleports a dynamic body: the pose jumps, the velocity stays.
            // The bounds are refreshed at once, because a query may follow without a step in
            // between.
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            world.updateSingleAabb(b.body.get());
        }
        seen.push_back(&t);
    }
    if (ownObjectsDirty) {
        // A short list of the colliders that have objects, rebuilt only after a change, so that
        // solids on bodies are not walked in each step.
        ownObjectRecords.clear();
        for (auto& cp : colliders) {
            if (cp->HasObjects()) ownObjectRecords.emplace_back(cp.get(), &cp->collider->GetTransform());
        }
        ownObjectsDirty = false;
    }
    for (const auto& [record, transform] : ownObjectRecords) {
        ColliderRecord& r = *record;
        Transform& t = *transform;
        // Static objects move only when their transform has changed. Triggers on bodies are placed
        // on each call, since the write-back clears the changed flag on the body's transform.
        if (r.body == nullptr && !t.HasChanged()) continue;
        if (!HasFinitePose(t)) continue;  // stays where it was
        const btTransform pose = PoseOf(t);
        for (auto& o : r.objects) {
            // Noted before and after the move: a box shifted from one wall to another changes the
            // covered faces at both places.
            NoteStaticChange(*o.object);
            o.object->setWorldTransform(pose * o.offset);
            world.updateSingleAabb(o.object.get());
            NoteStaticChange(*o.object);
        }
        if (r.body == nullptr) seen.push_back(&t);
    }
    // Cleared at the end because one transform can serve a body and several colliders; clearing it
    // at the first would hide the change from the rest.
    for (Transform* t : seen) t->ClearHasChanged();
}

namespace {

bool IsStaticSolid(const btCollisionObject& o) {
    // Triggers are left out by the no-response flag. The kind is tested because a kinematic body,
    // whose mass is 0, also carries Bullet's static flag.
    return o.isStaticObject() && (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0 &&
           o.getUserIndex() == kKindCollider;
}

bool IsStaticBox(const btCollisionObject& o) {
    return IsStaticSolid(o) && o.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

/// The static boxes whose bounds overlap a region.
struct StaticBoxesIn : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (IsStaticBox(*o)) found.push_back(const_cast<btCollisionObject*>(o));
        // Returning true lets Bullet go on through the remaining objects in the region.
        return true;
    }
    std::vector<btCollisionObject*> found;
};

bool InsideBox(const btCollisionObject& box, const btVector3& point, btScalar slack) {
    // In the box's own frame the test is a comparison with the half extents per axis. The slack
    // lets a point that lies right on a shared face count as inside despite rounding.
    const btVector3 p = box.getWorldTransform().invXform(point);
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    return std::fabs(p.x()) <= half.x() + slack && std::fabs(p.y()) <= half.y() + slack &&
           std::fabs(p.z()) <= half.z() + slack;
}

/// Faces of a static box that lie inside other static boxes: the middle and four
/// points near the corners of the face each inside one of them.
int CoveredFaces(btBroadphaseInterface& broadphase, const btCollisionObject& box) {
    constexpr btScalar kSlack = 0.001f;   // metres
    constexpr btScalar kCorner = 0.9f;    // how far towards its corners a face is tested
    const btTransform& pose = box.getWorldTransform();
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    // Every box that can hold a point of this one's faces touches its bounds.
    StaticBoxesIn near;
    btVector3 lo;
    btVector3 hi;
    box.getCollisionShape()->getAabb(pose, lo, hi);
    const btVector3 reach(kSlack, kSlack, kSlack);
    broadphase.aabbTest(lo - reach, hi + reach, near);
    // The box finds itself in the search. Left in the list, it would contain its own faces and
    // cover all of them.
    std::erase(near.found, &box);
    if (near.found.empty()) return 0;
    int covered = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (bool positive : {false, true}) {
            btVector3 centre(0, 0, 0);
            centre[axis] = positive ? half[axis] : -half[axis];
            bool inside = true;
            // Stops at the first point found outside, since one is enough to leave the face open.
            for (int k = 0; k < 5 && inside; ++k) {
                btVector3 local = centre;
                if (k > 0) {
                    // k = 0 is the middle of the face. For k = 1 to 4 the bits choose the signs of
                    // (u, v): (+, -), (-, +), (+, +) and (-, -). With half extents of 1 the
                    // corners are tested at 0.9.
                    local[u] = kCorner * ((k & 1) != 0 ? half[u] : -half[u]);
                    local[v] = kCorner * ((k & 2) != 0 ? half[v] : -half[v]);
                }
                const btVector3 p = pose(local);
                // Different points may lie in different neighbours. For a box from x = -1 to 1
                // followed by one of the same height from 1 to 3, the shared face is covered.
                // Behind a neighbour half as high, the points at 0.9 of the height are outside and
                // the face stays open.
                inside = std::any_of(near.found.begin(), near.found.end(),
                                     [&](const btCollisionObject* other) { return InsideBox(*other, p, kSlack); });
            }
            if (inside) covered |= CoveredFaceBit(axis, positive);
        }
    }
    return covered;
}

}  // namespace

void WorldImpl::NoteStaticChange(const btCollisionObject& o) {
    if (!IsStaticSolid(o)) return;
    btVector3 lo;
    btVector3 hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // Stores bounds rather than the object, which may be destroyed before UpdateCoveredFaces runs.
    staticChanges.emplace_back(lo, hi);
}

void WorldImpl::UpdateCoveredFaces() {
    if (staticChanges.empty()) return;
    StaticBoxesIn near;
    // Wider than the slack in CoveredFaces, so that a neighbour which just touches the changed
    // region is checked as well.
    const btVector3 reach(0.01f, 0.01f, 0.01f);
    for (const auto& [lo, hi] : staticChanges) broadphase.aabbTest(lo - reach, hi + reach, near);
    staticChanges.clear();
    // Several changes can find the same box; sorting brings the repeats together so that each box
    // is tested once.
    std::sort(near.found.begin(), near.found.end());
    near.found.erase(std::unique(near.found.begin(), near.found.end()), near.found.end());
    for (btCollisionObject* box : near.found) {
        const int covered = CoveredFaces(broadphase, *box);
        box->setUserIndex2(covered);
        const int flags = box->getCollisionFlags();
        // The flag makes Bullet call ContactAdded for contacts with this box. Without it
        // MoveOffCoveredFaces would not run, so it is set only where a face is covered.
        box->setCollisionFlags(covered != 0 ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK
                                            : flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
}

void WorldImpl::SortBodies() {
    for (auto& b : bodies) {
        int depth = 0;
        for (const GameObject* g = b->rb->GetGameObject().Parent(); g != nullptr; g = g->Parent()) ++depth;
        b->depth = depth;
    }
    // Parents come before their children, because ApplyDragAndWriteBack writes transforms in this
    // order and moving a parent later would carry along a child already written. Bodies of the
    // same depth keep their order, so runs repeat.
    std::stable_sort(bodies.begin(), bodies.end(), [](const auto& x, const auto& y) { return x->depth < y->depth; });
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->index = i;
}

// ---- stepping -----------------------------------------------------------------

void WorldImpl::Step(double dt) {
    ++step;
    Prepare();
    const btScalar h = static_cast<btScalar>(dt / PhysicsWorld::kSubsteps);
    for (auto& b : bodies) {
        if (b->inWorld) b->velocityBefore = FromBt(b->body->getLinearVelocity());
    }
    for (substep = 0; substep < PhysicsWorld::kSubsteps; ++substep) {
        // The share of the step that is done after this substep: with one substep it is 1, and a
        // kinematic body goes straight to its target.
        const btScalar f = static_cast<btScalar>(substep + 1) / PhysicsWorld::kSubsteps;
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (!b.inWorld) continue;
            Rigidbody& rb = *b.rb;
            if (rb.IsKinematic()) {
                // Bullet reads this pose at the start of the internal step and works out the
                // body's velocity from the distance covered, which is what lets it push dynamic
                // bodies.
                if (b.kinematicMove) b.motion.pose = Interpolate(b.moveFrom, b.moveTo, f);
            } else if ((rb.force_ != Vec3(0.0f) || rb.torque_ != Vec3(0.0f)) &&
                       !rb.Refuses("sum of forces", IsFinite(rb.force_) && IsFinite(rb.torque_))) {
                // Applied again in each substep because Bullet clears the forces after
                // stepSimulation. The sum is tested for overflow above, since finite forces can
                // add up to infinity.
                b.body->applyCentralForce(ToBt(rb.force_));
                b.body->applyTorque(ToBt(rb.torque_));
                if (substep == 0) b.body->activate();
            }
        }
        // False in the last substep, so trigger overlaps come from the final positions.
        dispatcher.skipTriggers = substep + 1 < PhysicsWorld::kSubsteps;
        // With 0 as the largest number of substeps Bullet makes one step of exactly h, and does
        // not save up time or interpolate.
        world.stepSimulation(h, 0, h);
    }
    dispatcher.skipTriggers = false;
    for (auto& b : bodies) {
        // Cleared for bodies that took no part as well, so that forces do not pile up and strike
        // in a later step.
        b->rb->force_ = Vec3(0.0f);
        b->rb->torque_ = Vec3(0.0f);
    }
    // Runs before the events are gathered and sent, so the hooks see transforms at the end of the
    // step.
    ApplyDragAndWriteBack(dt);
    // A hook may step nothing but may remove objects (with events of their own,
    // in vectors of their own): this step's list is not touched meanwhile.
    std::vector<PhysicsEvent> events = std::move(stepEvents);
    events.clear();
    GatherEvents(events);
    Dispatch(events);
    events.clear();
    // Gives the emptied list back so that the next step can use its memory again.
    stepEvents = std::move(events);
}

void WorldImpl::AfterSubstep(btScalar /*h*/) {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld || b.rb->IsKinematic() || !b.body->isActive()) continue;
        const btVector3 w = b.body->getAngularVelocity();
        const btScalar limit = b.rb->MaxAngularVelocity();
        const btScalar len2 = w.length2();
        // Keeps the axis and shortens the speed: 60 rad/s with a limit of 50 is scaled by 50/60.
        // The root is taken only above the limit, so it is not zero, and a limit of 0 stops the
        // spin.
        if (len2 > limit * limit) b.body->setAngularVelocity(w * (limit / std::sqrt(len2)));
    }
}

void WorldImpl::ApplyDragAndWriteBack(double dt) {
    std::vector<Transform*>& written = touchedPoses;
    written.clear();
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.rb;
        Transform& t = rb.GetTransform();
        if (rb.IsKinematic()) {
            // A kinematic transform gets the target itself, not the pose from Bullet. The move
            // then ends, so the body stands still until it is given a new one.
            if (b.kinematicMove) {
                t.SetPositionAndRotation(FromBt(b.moveTo.getOrigin()), FromBt(b.moveTo.getRotation()));
                b.kinematicMove = false;
                written.push_back(&t);
            }
            continue;
        }
        btRigidBody& body = *b.body;
        // A sleeping body has not moved, and its transform holds the pose from its last active
        // step.
        if (!body.isActive()) continue;
        if (rb.Drag() > 0.0f) {
            // With drag 2 and a step of 0.02 s the factor is 1 / 1.04, so 10 m/s becomes about
            // 9.62. Dividing in this way cannot turn the velocity round, however large the drag.
            body.setLinearVelocity(body.getLinearVelocity() * static_cast<btScalar>(1.0 / (1.0 + rb.Drag() * dt)));
        }
        if (rb.AngularDrag() > 0.0f) {
            body.setAngularVelocity(body.getAngularVelocity() *
                                    static_cast<btScalar>(1.0 / (1.0 + rb.AngularDrag() * dt)));
        }
        const btTransform& pose = body.getWorldTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        written.push_back(&t);
    }
    // Without this the next PushPoses would take the poses written here for changes by game code
    // and teleport each body to where it already is.
    for (Transform* t : written) t->ClearHasChanged();
}

}  // namespace engine::detail
