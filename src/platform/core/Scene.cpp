#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    if (parent != nullptr && &parent->GetScene() != this) {
        return parent->GetScene().CreateObject(std::move(name), parent);
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* g = owned.get();
    objects_.push_back(std::move(owned));
    if (parent != nullptr) {
        g->transform_.parent_ = &parent->GetTransform();
        parent->GetTransform().children_.push_back(&g->transform_);
        g->activeInHierarchy_ = parent->ActiveInHierarchy();
    } else {
        roots_.push_back(g);
    }
    return g;
}

namespace {
GameObject* FindIn(const GameObject& g, std::string_view name, bool includeInactive) {
    if (!includeInactive && !g.ActiveInHierarchy()) return nullptr;
    if (g.Name() == name && !g.IsDestroying()) return const_cast<GameObject*>(&g);
    for (Transform* c : g.GetTransform().Children()) {
        if (GameObject* f = FindIn(c->GetGameObject(), name, includeInactive)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view name) const {
    for (GameObject* r : roots_) {
        if (GameObject* f = FindIn(*r, name, false)) return f;
    }
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
    for (GameObject* r : roots_) {
        if (GameObject* f = FindIn(*r, name, true)) return f;
    }
    return nullptr;
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<GameObject> out = std::move(*it);
            objects_.erase(it);
            return out;
        }
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    if (object) objects_.push_back(std::move(object));
}

void Scene::AddRoot(GameObject& object) {
    if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end()) roots_.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end()); }

void Scene::DestroyAll() {
    engine_->NotifySceneUnloading(*this);
    // Roots one by one, newest last; a hook may create objects while this runs,
    // so loop until nothing is left.
    for (int guard = 0; guard < 1000 && !roots_.empty(); ++guard) {
        const std::vector<GameObject*> roots = roots_;
        for (GameObject* r : roots) engine_->DestroyObjectNow(*r);
    }
    objects_.clear();
    roots_.clear();
    extensions_.clear();
}

}  // namespace engine
