/*
 * Keeps a scene object's components, active state and place in the tree. The effective state
 * combines the object's own flag with its parent's effective state; it is cached and pushed down
 * by RefreshActiveInHierarchy, which SetActive and ChangeParent both end in. ChangeParent also
 * hands ownership to another scene when the new parent lives there. SendMessage walks the same
 * tree but stops at inactive objects.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), transform_(*this), scene_(&scene) {}

GameObject::~GameObject() { MarkDead(); }

GameObject* GameObject::Parent() const {
    Transform* p = transform_.Parent();
    return p != nullptr ? &p->GetGameObject() : nullptr;
}

Engine& GameObject::GetEngine() const { return scene_->GetEngine(); }

// Defined here because the header's templates see Component only as an incomplete type and cannot
// reach its fields.
bool GameObject::IsRemoved(const Component& c) { return c.destroyed_; }

void GameObject::SetHooks(Component& c, std::uint16_t hooks) { c.hooks_ = hooks; }

// Back pointer and ownership are set before the engine is told, since the component may be woken
// inside that call. The reference outlives the move because only the pointer moves.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    GetEngine().OnComponentAttached(c);
}

// Under an inactive parent only the own flag changes: the effective state stays false and no
// component is notified.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = Parent();
    const bool now = activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            GetEngine().OnActivationChanged(*components_[i], now);
            if (activeInHierarchy_ != now) return;  // a hook flipped it back; that call did the rest
        }
    }
    // Children follow (a copy: a hook may re-parent).
    const std::vector<Transform*> children = transform_.Children();
    for (Transform* c : children) c->GetGameObject().RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (Transform* c : transform_.Children()) c->GetGameObject().SetSceneRecursive(scene);
}

void GameObject::ChangeParent(Transform* parent, bool worldPositionStays) {
    // The world pose must be read before unlinking, while it still derives from the old parent.
    const Vec3 worldPos = transform_.Position();
    const Quat worldRot = transform_.Rotation();
    const Vec3 worldScale = transform_.LossyScale();

    if (parent != nullptr && &parent->GetGameObject().GetScene() != scene_) {
        // Moving across scenes: ownership follows the new root.
        Scene& target = parent->GetGameObject().GetScene();
        if (transform_.Parent() == nullptr) scene_->RemoveRoot(*this);
        transform_.DetachFromParent();
        // Collect the subtree's ownership.
        std::vector<GameObject*> subtree;
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            subtree.push_back(g);
            for (Transform* c : g->transform_.Children()) stack.push_back(&c->GetGameObject());
        }
        Scene& source = *scene_;
        // A scene owns each object separately, so the whole subtree is handed over, not just its
        // top. The scene pointers change afterwards.
        for (GameObject* g : subtree) target.Adopt(source.Take(*g));
        SetSceneRecursive(target);
    } else {
        if (transform_.Parent() == nullptr) scene_->RemoveRoot(*this);
        transform_.DetachFromParent();
    }

    if (parent != nullptr) {
        transform_.parent_ = parent;
        parent->children_.push_back(&transform_);
    } else {
        scene_->AddRoot(*this);
    }

    if (worldPositionStays) {
        if (parent != nullptr) {
            transform_.localPosition_ = parent->InverseTransformPoint(worldPos);
            transform_.localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            const Vec3 ps = parent->LossyScale();
            // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. A parent
            // axis of 0 gives 0 rather than a division by zero.
            transform_.localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                          ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            transform_.localPosition_ = worldPos;
            transform_.localRotation_ = worldRot;
            transform_.localScale_ = worldScale;
        }
    }
    transform_.dirty_ = false;
    transform_.MarkDirty();
    // Comes last so that hooks fired by a change of active state find links, scene and local pose
    // already updated.
    RefreshActiveInHierarchy();
}

int GameObject::SendMessage(std::string_view operation, const OpArg& arg, bool includeChildren) {
    if (!activeInHierarchy_) return 0;
    int received = 0;
    // The size is read on each pass because an operation may add components, which then receive
    // the message too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        const OperationTable* table = c.Operations();
        if (table != nullptr && table->Invoke(c, operation, arg)) ++received;
    }
    if (includeChildren) {
        // Copied because an operation may re-parent children during the loop.
        const std::vector<Transform*> children = transform_.Children();
        for (Transform* t : children) received += t->GetGameObject().SendMessage(operation, arg, true);
    }
    return received;
}

}  // namespace engine
