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

    const std::vector<GameObject*>& RootObjects() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    /// First active object with this name, depth-first in creation order; null if none.
    GameObject* Find(std::string_view name) const;
    /// First object with this name, active or not.
    GameObject* FindIncludingInactive(std::string_view name) const;

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <typename T>
    void CollectObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (GameObject* root : roots_) {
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

    std::unique_ptr<GameObject> Take(GameObject& object);
    void Adopt(std::unique_ptr<GameObject> object);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    /// Destroys every object at once (OnDisable, OnDestroy), then the extensions.
    void DestroyAll();

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
};

}  // namespace engine
