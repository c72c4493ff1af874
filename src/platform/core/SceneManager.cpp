/*
 * Builds scenes from registered builders and keeps at most one active, beside a persistent scene
 * created with the manager. Requests made during a frame are only recorded; EndOfFrame carries
 * them out, and a plain request there wins over an asynchronous one and cancels it. A plain switch
 * destroys the old scene before building the new, while an asynchronous one builds first and then
 * swaps.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(engine, kPersistentSceneName)) {}

// Members are destroyed in reverse order of declaration, which would take the persistent scene
// before the active one; UnloadAll makes the active one go first.
SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

void SceneManager::AddCommonStep(SceneBuilder step) {
    // Build calls the steps unchecked, and an empty std::function would throw there.
    if (step) commonSteps_.push_back(std::move(step));
}

bool SceneManager::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> out;
    for (const auto& [name, b] : builders_) out.push_back(name);
    return out;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!Has(name)) {
        LogError("LoadScene: no scene named '" + std::string(name) + "'");
        return false;
    }
    if (!engine_.InFrame()) {
        SwitchTo(std::string(name));
        return true;
    }
    // A later request in the same frame overwrites this name, so only the last one is loaded.
    pendingName_ = std::string(name);
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!Has(name)) {
        LogError("LoadSceneAsync: no scene named '" + std::string(name) + "'");
        return nullptr;
    }
    pendingAsync_ = std::make_shared<AsyncLoad>();
    pendingAsync_->sceneName = std::string(name);
    staged_.reset();
    return pendingAsync_;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
    auto scene = std::make_unique<Scene>(engine_, name);
    const auto it = builders_.find(name);
    if (it != builders_.end() && it->second) it->second(*scene);
    for (const SceneBuilder& step : commonSteps_) step(*scene);
    return scene;
}

void SceneManager::SwitchTo(const std::string& name) {
    if (active_) {
        // reset() nulls the pointer before deleting, so ActiveScene() is null while the old
        // scene's hooks run.
        active_.reset();  // destroys its objects (OnDisable, OnDestroy), then its extensions
    }
    {
        // Closes only after active_ is set, so components that wake at its end find the new scene
        // active.
        Engine::BuildScope scope(engine_);
        active_ = Build(name);
        ++arrivals_;
    }
    engine_.NotifySceneBuilt(*active_);
}

void SceneManager::EndOfFrame() {
    if (!pendingName_.empty()) {
        // Emptied before the switch, so a name recorded while the switch runs is kept for the next
        // EndOfFrame.
        const std::string name = std::move(pendingName_);
        pendingName_.clear();
        pendingAsync_.reset();
        staged_.reset();
        SwitchTo(name);
        return;
    }
    if (pendingAsync_) {
        AsyncLoad& load = *pendingAsync_;
        ++load.framesWaited;
        if (load.framesWaited < 2) return;  // the request's own frame: start building in the next
        // Build the new scene while the old one is still active; its components
        // wake when it becomes the active scene.
        {
            auto scope = std::make_unique<Engine::BuildScope>(engine_);
            staged_ = Build(load.sceneName);
            load.progress = 0.9f;
            active_.reset();
            active_ = std::move(staged_);
            ++arrivals_;
            scope.reset();
        }
        engine_.NotifySceneBuilt(*active_);
        load.progress = 1.0f;
        load.isDone = true;
        pendingAsync_.reset();
    }
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    out.push_back(persistent_.get());
    return out;
}

GameObject* SceneManager::Find(std::string_view name) const {
    for (Scene* s : LoadedScenes()) {
        if (GameObject* g = s->Find(name)) return g;
    }
    return nullptr;
}

GameObject* SceneManager::FindIncludingInactive(std::string_view name) const {
    for (Scene* s : LoadedScenes()) {
        if (GameObject* g = s->FindIncludingInactive(name)) return g;
    }
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    if (object.Parent() != nullptr) {
        // Only roots can survive; like the engines this mirrors, the whole tree goes along.
        root = &object.GetTransform().Root().GetGameObject();
    }
    if (&root->GetScene() == persistent_.get()) return;
    Scene& source = root->GetScene();
    source.RemoveRoot(*root);
    // A scene owns each of its objects directly, whatever their parent, so every object of the
    // subtree has to change owner one by one.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        persistent_->Adopt(source.Take(*g));
        for (Transform* c : g->GetTransform().Children()) stack.push_back(&c->GetGameObject());
    }
    root->SetSceneRecursive(*persistent_);
    persistent_->AddRoot(*root);
}

// The persistent scene is emptied last and not deleted, so PersistentScene() stays valid until the
// manager itself is destroyed.
void SceneManager::UnloadAll() {
    pendingName_.clear();
    pendingAsync_.reset();
    staged_.reset();
    active_.reset();
    if (persistent_) persistent_->DestroyAll();
}

}  // namespace engine
