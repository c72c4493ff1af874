#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// World values are derived from the parent chain and cached until something
// above or at this transform changes.

#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    // Local values (relative to the parent; world values for a root object).
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

    // World values.
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return EulerDegreesFromQuat(Rotation()); }
    /// Product of the scales down the chain (exact only without rotated non-uniform scale).
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    // Directions of the object's own axes in world space (unit length).
    Vec3 Forward() const;  ///< +z
    Vec3 Right() const;    ///< +x
    Vec3 Up() const;       ///< +y

    const Mat4& LocalToWorld() const;
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    void Translate(const Vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    /// Turns the forward axis towards `target` (world point).
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    /// Re-parents this transform (null: make it a root). With `worldPositionStays`
    /// the world pose is kept and the local values change; otherwise the local
    /// values are kept and the object moves with its new parent. A parent inside
    /// this transform's own subtree is refused (logged, no change).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    /// Child by name, or by a path of names separated by '/'. Null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    /// Set whenever this transform's world pose may have changed (by its own
    /// change or an ancestor's); cleared only by whoever reads it (the physics
    /// uses it to notice poses set by code).
    bool HasChanged() const { return hasChanged_; }
    void ClearHasChanged() { hasChanged_ = false; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void MarkDirty();
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = QuatIdentity();
    Vec3 localScale_{1.0f};
    mutable Mat4 worldMatrix_{1.0f};
    mutable Mat4 inverseWorld_{1.0f};  ///< inverse of worldMatrix_ while inverseValid_
    mutable bool inverseValid_ = false;
    mutable Quat worldRotation_ = QuatIdentity();
    mutable bool dirty_ = true;
    bool hasChanged_ = true;
};

}  // namespace engine
