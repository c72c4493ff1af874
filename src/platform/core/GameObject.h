#pragma once
// A scene object: a name, a tag, a transform, an active flag and components.
// Objects are created by a Scene (Scene::CreateObject) and owned by it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Engine;
class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    GameObject* Parent() const;

    /// Own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active and every ancestor active: only such objects update, collide and draw.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activating wakes components that were never woken and enables them;
    /// deactivating disables them and stops their routines.
    void SetActive(bool active);

    Scene& GetScene() const { return *scene_; }
    Engine& GetEngine() const;
    /// True from the moment destruction has been requested.
    bool IsDestroying() const { return destroying_; }

    /// Adds a component; it is woken (Awake, then OnEnable) at once when the object
    /// is active and no scene build is under way, otherwise when that ends.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        SetHooks(*raw, T::template HooksOf<T>());
        AttachComponent(std::move(owned));
        return raw;
    }

    /// First component of type T (or derived from it) on this object, or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsRemoved(*c)) return t;
        }
        return nullptr;
    }

    /// Calls `fn(T&)` for each component of type T (or derived from it), in order,
    /// without making a list of them.
    template <typename T, typename Fn>
    void ForEachComponent(Fn&& fn) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsRemoved(*c)) fn(*t);
        }
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsRemoved(*c)) out.push_back(t);
        }
        return out;
    }

    /// Depth-first search of this object and its descendants; inactive objects are
    /// skipped unless `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.Children()) {
            if (T* t = c->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    /// This object or the nearest ancestor that has a T.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g != nullptr; g = g->Parent()) {
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Calls the named operation on every component of this object that offers it
    /// (and of its active descendants with `includeChildren`). Components that do
    /// not offer it are skipped; an inactive object receives nothing.
    /// Returns how many components received it.
    int SendMessage(std::string_view operation, const OpArg& arg = {}, bool includeChildren = false);
    int BroadcastMessage(std::string_view operation, const OpArg& arg = {}) {
        return SendMessage(operation, arg, true);
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    GameObject(Scene& scene, std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    static void SetHooks(Component& c, std::uint16_t hooks);
    static bool IsRemoved(const Component& c);
    void ChangeParent(Transform* parent, bool worldPositionStays);
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene& scene);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.Children()) c->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool tornDown_ = false;  // its scene's teardown has called its hooks
    // Where the owning scene keeps this object: its place in the scene's list of
    // owned objects, and (while it is a root) in the scene's roots.
    size_t sceneSlot_ = 0;
    size_t rootSlot_ = 0;
};

}  // namespace engine
