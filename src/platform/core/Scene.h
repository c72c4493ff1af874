#pragma once
// A loaded scene: owns its scene objects, and per-scene extensions such as the
// physics world. Scenes are created by the SceneManager from registered builders.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class Engine;

/// Per-scene state of an engine service (the physics world of this scene...).
/// Created on first use, destroyed after the scene's objects.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Engine& GetEngine() const { return *engine_; }

    /// Creates an object in this scene (under `parent` when given, which must belong
    /// to this scene). During a scene build or template copy its components wake
    /// when the build ends.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

    /// The objects without a parent, in the order they became roots.
    const std::vector<GameObject*>& RootObjects() const;
    size_t ObjectCount() const { return objects_.size(); }

    /// First active object with this name, depth-first in creation order; null if none.
    GameObject* Find(std::string_view name) const;
    /// First object with this name, active or not.
    GameObject* FindIncludingInactive(std::string_view name) const;

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : RootObjects()) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <typename T>
    void CollectObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (GameObject* root : RootObjects()) {
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
    }

    /// The scene's extension of type T, created on first use.
    template <typename T>
    T& Extension() {
        auto& slot = extensions_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }
    template <typename T>
    T* FindExtension() const {
        const auto it = extensions_.find(std::type_index(typeid(T)));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;

    /// Gives up ownership of `object` (null when this scene does not own it).
    /// Constant time: the list of owned objects keeps no order.
    std::unique_ptr<GameObject> Take(GameObject& object);
    void Adopt(std::unique_ptr<GameObject> object);
    /// Constant time; a removed root leaves a hole that the next read of the
    /// roots closes, so taking many roots away costs one pass, not one each.
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    bool IsRoot(const GameObject& object) const;
    /// Destroys every object at once (OnDisable, OnDestroy in the order Destroy
    /// would call them, root by root), then the extensions. While the hooks run,
    /// objects whose hooks are done stay in the tree, marked as being destroyed.
    void DestroyAll();

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Holes (null) are left by RemoveRoot and closed by RootObjects().
    mutable std::vector<GameObject*> roots_;
    mutable size_t rootHoles_ = 0;
    std::map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
};

}  // namespace engine
