// The world itself: Bullet's parts put together, the callbacks Bullet calls
// back into this area, and the hand-over of objects that outlive the world.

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

}  // namespace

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

WorldImpl::WorldImpl(PhysicsWorld& o, Scene& s) : owner(o), scene(s) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairCallback);
    dispatcher.broadphase = &broadphase;
    world.setInternalTickCallback(&TickCallback, this, false);
    gContactAddedCallback = &ContactAdded;
    UseCylinderContacts(true);
    // Only moving objects refresh their bounds each substep; static geometry is
    // refreshed when its transform changes (PushPoses).
    world.setForceUpdateAllAabbs(false);
    // Push penetrating bodies apart without adding momentum, so that a body that
    // runs into a wall stops there instead of rebounding.
    world.getSolverInfo().m_splitImpulse = 1;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    // The solver takes the constraints in a shuffled order (the same from run to
    // run): in a fixed order a train of five cars on hinged wheels does not
    // settle but creeps on at half a metre a second when it should come to rest.
    // Six passes a step then hold it on its wheels and in its guide walls. (With
    // five, the physics benchmark's train sways to within a few millimetres of
    // its 0.1 m bound from the centre line where it enters a curve, and the stop
    // marker on a grade misses by up to 1.9 m; with four, the train strays 14 cm.)
    world.getSolverInfo().m_solverMode |= SOLVER_RANDMIZE_ORDER;
    world.getSolverInfo().m_numIterations = kSolverIterations;
}

void WorldImpl::UseCylinderContacts(bool own) {
    const auto use = [&](int a, int b, btCollisionAlgorithmCreateFunc* ours) {
        btCollisionAlgorithmCreateFunc* f = own ? ours : configuration.getCollisionAlgorithmCreateFunc(a, b);
        dispatcher.registerCollisionCreateFunc(a, b, f);
        dispatcher.registerCollisionCreateFunc(b, a, own ? ours : configuration.getCollisionAlgorithmCreateFunc(b, a));
    };
    use(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &cylinderBox);
    use(CYLINDER_SHAPE_PROXYTYPE, STATIC_PLANE_PROXYTYPE, &cylinderPlane);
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

}  // namespace engine::detail
