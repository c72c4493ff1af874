/*
 * Keeps a scene object's place relative to its parent and works out its world pose on demand. The
 * setters store local values and mark the cached pose here and below as dirty; the next world
 * query rebuilds the matrix and rotation, parents first, and caches them, while the inverse is
 * built separately when asked for. World-space setters, moves and turns are converted through the
 * parent's pose, so they all end in the SetLocal methods.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void Transform::MarkDirty() {
    hasChanged_ = true;
    if (dirty_) {
        // Children were marked when this one was; a clean child under a dirty
        // parent cannot exist, so stop here.
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    // With dirty_ still set, MarkDirty would return before reaching the children, and a child
    // whose HasChanged flag had been cleared since would miss this move.
    dirty_ = false;  // force propagation to children
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    // Normalised because repeated products in Rotate slowly drift from unit length, and the matrix
    // built from the quaternion needs a unit one.
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5, 0, 0), the local point (1, 0, 0) lands on (7, 0, 0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        if (parent_ != nullptr) {
            worldMatrix_ = parent_->LocalToWorld() * local;
            // Carried beside the matrix, because a scaled matrix no longer gives the rotation
            // directly.
            worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
        } else {
            worldMatrix_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
        inverseValid_ = false;
    }
    return worldMatrix_;
}

const Mat4& Transform::WorldToLocal() const {
    // Kept until the world matrix changes: children placed in world space (bodies
    // written back by the physics each step) all read their parent's inverse.
    const Mat4& world = LocalToWorld();
    // LocalToWorld() has to run before this test, since its rebuild is what clears inverseValid_.
    if (!inverseValid_) {
        inverseWorld_ = glm::inverse(world);
        inverseValid_ = true;
    }
    return inverseWorld_;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
    LocalToWorld();
    return worldRotation_;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p != nullptr; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    if (parent_ == nullptr) {
        SetLocalPosition(p);
    } else {
        // For a parent at (10, 0, 0) with scale 2 and no rotation, the world point (14, 0, 0)
        // becomes the local position (2, 0, 0).
        SetLocalPosition(parent_->InverseTransformPoint(p));
    }
}

void Transform::SetRotation(const Quat& q) {
    if (parent_ == nullptr) {
        SetLocalRotation(q);
    } else {
        SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
    }
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::Forward() const { return glm::normalize(Rotation() * Vec3(0, 0, 1)); }
Vec3 Transform::Right() const { return glm::normalize(Rotation() * Vec3(1, 0, 0)); }
Vec3 Transform::Up() const { return glm::normalize(Rotation() * Vec3(0, 1, 0)); }

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& local) const { return Rotation() * local; }

Vec3 Transform::InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

void Transform::Translate(const Vec3& delta, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetPosition(Position() + TransformDirection(delta));
    } else {
        SetPosition(Position() + delta);
    }
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    const Quat r = QuatFromEulerDegrees(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = QuatAngleAxis(degrees, axis);
    // The offset from the point is turned, then the object itself by the same amount: a half turn
    // about the y axis through the origin takes (0, 0, 2) to (0, 0, -2).
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(QuatLookRotation(dir, up));
}

// A transform counts as its own child here, which is how SetParent also refuses to parent it to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

// Goes down one level per name and takes the first child that matches, without trying another: if
// two children are called A and only the second has a B, the path A/B gives null. An empty path
// gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->owner_->Name() == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // On a loop of parents Root would never return, and a dirty LocalToWorld would recurse without
    // end.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        LogError("SetParent: '" + owner_->Name() + "' cannot become a child of its own descendant");
        return;
    }
    owner_->ChangeParent(parent, worldPositionStays);
}

}  // namespace engine
