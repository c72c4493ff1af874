#pragma once
// Scene registry and switching. A scene is made by a builder registered under its
// name; loading replaces the active scene at the end of the frame (objects marked
// to survive scene changes live in the persistent scene and stay).

#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace engine {

class Engine;

using SceneBuilder = std::function<void(Scene&)>;

/// Progress of an asynchronous load: the scene is built over the following frames
/// and becomes active the moment it is ready.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0.0f;  ///< 0 until built, 1 once active
    bool isDone = false;
    int framesWaited = 0;
};

class SceneManager {
public:
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    /// Adds a step that runs on every scene right after its own builder (things
    /// every screen has, such as an overlay over all of its canvases).
    void AddCommonStep(SceneBuilder step);
    bool Has(std::string_view name) const;
    std::vector<std::string> RegisteredNames() const;

    /// Requests a switch to `name` at the end of the current frame (at once when no
    /// frame is running). Returns false (logged) for an unknown scene.
    bool LoadScene(std::string_view name);
    /// Starts building `name` in the next frame and switches when it is built.
    /// Returns null (logged) for an unknown scene.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

    Scene* ActiveScene() const { return active_.get(); }
    /// How many times a scene has become the active one (each load and reload
    /// counts): a change tells that a new scene has come in.
    std::uint64_t Arrivals() const { return arrivals_; }
    /// Name of the active scene, or "" before the first load.
    std::string ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }
    Scene& PersistentScene() { return *persistent_; }
    bool IsLoadPending() const { return !pendingName_.empty() || pendingAsync_ != nullptr; }

    /// Scenes searched by the finders: the active one, then the persistent one.
    std::vector<Scene*> LoadedScenes() const;
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : LoadedScenes()) {
            if (T* t = s->FindObjectOfType<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes()) s->CollectObjectsOfType<T>(out, includeInactive);
        return out;
    }

    /// Moves a root object (with its subtree) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    /// Called by the engine at the end of each frame: performs a requested switch
    /// and advances an asynchronous load.
    void EndOfFrame();
    /// Destroys every scene (the engine's teardown).
    void UnloadAll();

private:
    void SwitchTo(const std::string& name);
    std::unique_ptr<Scene> Build(const std::string& name);

    Engine& engine_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<SceneBuilder> commonSteps_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingName_;
    std::shared_ptr<AsyncLoad> pendingAsync_;
    std::unique_ptr<Scene> staged_;
    std::uint64_t arrivals_ = 0;
};

}  // namespace engine
