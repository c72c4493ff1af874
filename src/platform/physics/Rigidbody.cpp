/*
 * Holds a body's settings and passes game code's requests on to its Bullet body. The Bullet body
 * is built later than OnEnable, in the world's Prepare, so the getters and setters work without
 * it: velocities wait in the pending fields and poses come from the transform. Continuous forces
 * gather in force_ and torque_ until WorldImpl::Step applies and clears them, while impulses
 * change the velocity at once. Setters check for non-finite input before they change anything.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BulletWorld.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
btRigidBody* BulletBody(detail::BodyRecord* r) { return r != nullptr ? r->body.get() : nullptr; }
}  // namespace

Rigidbody::~Rigidbody() {
    // RemoveBody clears world_, so this runs only when the body is destroyed while still
    // registered.
    if (world_ != nullptr) world_->RemoveQuietly(*this);
}

void Rigidbody::OnEnable() {
    // Already registered; a second Add would make a second record for the same body.
    if (world_ != nullptr) return;
    world_ = &PhysicsWorld::Of(GetGameObject().GetScene());
    world_->Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_ != nullptr) world_->Remove(*this);
}

bool Rigidbody::Refuses(const char* what, bool finite) {
    if (finite) return false;
    ++refused_;
    // Logs refusals 1, 2, 3, 100, 200 and so on, so a bad value set in every frame does not flood
    // the log.
    if (refused_ <= 3 || refused_ % 100 == 0) {
        LogWarning(std::string("physics: refused a non-finite ") + what + " for '" + GetGameObject().Name() + "' (" +
                   std::to_string(refused_) + " so far)");
    }
    return true;
}

void Rigidbody::Refresh() {
    if (world_ != nullptr) world_->PropertiesChanged(*this);
}

void Rigidbody::SetMass(float kilograms) {
    if (Refuses("mass", std::isfinite(kilograms))) return;
    // Zero or a negative mass is stored as given; ApplyBodyProperties then uses 1 kg for the
    // Bullet body.
    mass_ = kilograms;
    Refresh();
}

void Rigidbody::SetDrag(float drag) {
    if (Refuses("drag", std::isfinite(drag))) return;
    // Needs no Refresh: ApplyDragAndWriteBack reads the drag anew in each step. The same goes for
    // angular drag and the angular speed limit.
    drag_ = drag < 0.0f ? 0.0f : drag;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    if (Refuses("angular drag", std::isfinite(angularDrag))) return;
    angularDrag_ = angularDrag < 0.0f ? 0.0f : angularDrag;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    Refresh();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Refresh();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    if (Refuses("angular velocity limit", std::isfinite(radiansPerSecond))) return;
    maxAngularVelocity_ = radiansPerSecond < 0.0f ? 0.0f : radiansPerSecond;
}

Vec3 Rigidbody::Velocity() const {
    const btRigidBody* b = BulletBody(record_);
    return b != nullptr ? FromBt(b->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (Refuses("velocity", IsFinite(velocity))) return;
    if (btRigidBody* b = BulletBody(record_); b != nullptr && !isKinematic_) {
        b->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so a new speed has to wake it; setting zero lets
        // it sleep on.
        if (velocity != Vec3(0.0f)) b->activate(true);
    } else {
        pendingVelocity_ = velocity;
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    const btRigidBody* b = BulletBody(record_);
    return b != nullptr ? FromBt(b->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (Refuses("angular velocity", IsFinite(angularVelocity))) return;
    if (btRigidBody* b = BulletBody(record_); b != nullptr && !isKinematic_) {
        b->setAngularVelocity(ToBt(angularVelocity));
        if (angularVelocity != Vec3(0.0f)) b->activate(true);
    } else {
        pendingAngularVelocity_ = angularVelocity;
    }
}

Vec3 Rigidbody::Position() const {
    const btRigidBody* b = BulletBody(record_);
    return b != nullptr ? FromBt(b->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
    const btRigidBody* b = BulletBody(record_);
    return b != nullptr ? FromBt(b->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

namespace {
void Teleport(detail::BodyRecord* r, const Transform& t) {
    btRigidBody* b = BulletBody(r);
    if (b == nullptr) return;
    const btTransform pose = ToBt(t.Position(), t.Rotation());
    // The pose is set in each place Bullet or the next step may read it. A kinematic body takes
    // its pose from motion.pose, so a stale one there would pull it back, and a pending move would
    // carry it off again.
    b->setWorldTransform(pose);
    b->setInterpolationWorldTransform(pose);
    r->motion.pose = pose;
    r->kinematicMove = false;
    b->activate(true);
}
}  // namespace

void Rigidbody::SetPosition(const Vec3& position) {
    if (Refuses("position", IsFinite(position))) return;
    // The transform is written first because Teleport reads the full pose from it, keeping the
    // rotation while the position changes.
    GetTransform().SetPosition(position);
    Teleport(record_, GetTransform());
}

void Rigidbody::SetRotation(const Quat& rotation) {
    if (Refuses("rotation", IsFinite(rotation))) return;
    GetTransform().SetRotation(rotation);
    Teleport(record_, GetTransform());
}

void Rigidbody::MovePosition(const Vec3& position) {
    if (Refuses("position", IsFinite(position))) return;
    btRigidBody* b = BulletBody(record_);
    if (!isKinematic_ || b == nullptr) {
        SetPosition(position);
        return;
    }
    // The first move since the last step starts from the current pose. A later MoveRotation then
    // changes just the rotation of the same target, so the two calls combine in either order.
    if (!record_->kinematicMove) record_->moveTo = b->getWorldTransform();
    record_->moveTo.setOrigin(ToBt(position));
    record_->kinematicMove = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (Refuses("rotation", IsFinite(rotation))) return;
    btRigidBody* b = BulletBody(record_);
    if (!isKinematic_ || b == nullptr) {
        SetRotation(rotation);
        return;
    }
    if (!record_->kinematicMove) record_->moveTo = b->getWorldTransform();
    record_->moveTo.setRotation(ToBt(rotation));
    record_->kinematicMove = true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_ || Refuses("force", IsFinite(force))) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            return;
        case ForceMode::Acceleration:
            // Multiplied by mass here because Step hands force_ to Bullet as newtons: 3 m/s² on 2
            // kg adds 6 N.
            force_ += force * mass_;
            return;
        case ForceMode::Impulse:
            // An impulse of 10 N·s on 5 kg adds 2 m/s. Going through SetVelocity wakes the body
            // and also works before it is built.
            SetVelocity(Velocity() + force / (mass_ > 0.0f ? mass_ : 1.0f));
            return;
        case ForceMode::VelocityChange:
            SetVelocity(Velocity() + force);
            return;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
    // Checked before AddForce, so that a bad point does not leave the force applied without its
    // torque.
    if (Refuses("force position", IsFinite(point))) return;
    AddForce(force, mode);
    // The torque is arm × force: 10 N along z, applied 2 m out along x, gives (0, -20, 0) N·m.
    AddTorque(glm::cross(point - Position(), force), mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic_ || Refuses("torque", IsFinite(torque))) return;
    btRigidBody* b = BulletBody(record_);
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            return;
        case ForceMode::Acceleration:
            if (b != nullptr) {
                // Torque is inertia times angular acceleration. Bullet keeps the inverse world
                // inertia, so it is inverted back; before the body is built there is no inertia
                // and the call does nothing.
                torque_ += FromBt(b->getInvInertiaTensorWorld().inverse() * ToBt(torque));
            }
            return;
        case ForceMode::Impulse:
            if (b != nullptr) {
                b->applyTorqueImpulse(ToBt(torque));
                b->activate(true);
            }
            return;
        case ForceMode::VelocityChange:
            SetAngularVelocity(AngularVelocity() + torque);
            return;
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(Rotation() * torque, mode); }

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = BulletBody(record_);
    return b != nullptr && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BulletBody(record_)) b->activate(true);
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = BulletBody(record_); b != nullptr && !isKinematic_) {
        // Speeds are cleared first, so that the body does not resume its old motion when something
        // wakes it.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

}  // namespace engine
