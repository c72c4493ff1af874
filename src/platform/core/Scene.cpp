/*
 * Keeps a scene's objects in two lists: a flat one that owns them, and one of plain pointers to
 * those without a parent. An object stores its own index in each, which makes adding and removing
 * constant time. Searches and teardown start from the roots, after holes in that list are closed.
 */
#include "platform/core/Scene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    // The parent's scene wins: the call is handed on to it, so child and parent share one scene.
    if (parent != nullptr && &parent->GetScene() != this) {
        return parent->GetScene().CreateObject(std::move(name), parent);
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* g = owned.get();
    Adopt(std::move(owned));
    if (parent != nullptr) {
        g->transform_.parent_ = &parent->GetTransform();
        parent->GetTransform().children_.push_back(&g->transform_);
        g->activeInHierarchy_ = parent->ActiveInHierarchy();
    } else {
        AddRoot(*g);
    }
    return g;
}

namespace {
GameObject* FindIn(const GameObject& g, std::string_view name, bool includeInactive) {
    // An inactive object ends the search of its whole subtree, since nothing below it can be
    // active in the hierarchy.
    if (!includeInactive && !g.ActiveInHierarchy()) return nullptr;
    if (g.Name() == name && !g.IsDestroying()) return const_cast<GameObject*>(&g);
    for (Transform* c : g.GetTransform().Children()) {
        if (GameObject* f = FindIn(c->GetGameObject(), name, includeInactive)) return f;
    }
    return nullptr;
}
}  // namespace

const std::vector<GameObject*>& Scene::RootObjects() const {
    // Slides the remaining roots down in order and renumbers them: A, null, C becomes A, C, and
    // C's slot goes from 2 to 1.
    if (rootHoles_ > 0) {
        size_t out = 0;
        for (GameObject* r : roots_) {
            if (r == nullptr) continue;
            r->rootSlot_ = out;
            roots_[out++] = r;
        }
        roots_.resize(out);
        rootHoles_ = 0;
    }
    return roots_;
}

GameObject* Scene::Find(std::string_view name) const {
    for (GameObject* r : RootObjects()) {
        if (GameObject* f = FindIn(*r, name, false)) return f;
    }
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
    for (GameObject* r : RootObjects()) {
        if (GameObject* f = FindIn(*r, name, true)) return f;
    }
    return nullptr;
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
    const size_t slot = object.sceneSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects_[slot]);
    // The last object fills the gap: taking slot 1 of 4 moves the object in slot 3 to 1. Taking
    // the last slot needs only the pop.
    if (slot + 1 < objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    if (!object) return;
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
}

bool Scene::IsRoot(const GameObject& object) const {
    // The stored slot can be stale after a removal, so it counts only if the list still holds this
    // object there.
    return object.rootSlot_ < roots_.size() && roots_[object.rootSlot_] == &object;
}

void Scene::AddRoot(GameObject& object) {
    if (IsRoot(object)) return;
    object.rootSlot_ = roots_.size();
    roots_.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
    if (!IsRoot(object)) return;
    roots_[object.rootSlot_] = nullptr;
    ++rootHoles_;
}

void Scene::DestroyAll() {
    engine_->NotifySceneUnloading(*this);
    // Hooks root by root, newest last, each tree depth first. Everything stays in
    // place until the last hook has run, then goes at once. A hook may create
    // objects (a later round reaches them) or destroy one at once.
    for (int guard = 0; guard < 1000; ++guard) {
        // Refs, because a hook may destroy an object still waiting in this list; it then reads
        // null and is skipped.
        std::vector<Ref<GameObject>> pending;
        for (GameObject* r : RootObjects()) {
            if (!r->tornDown_) pending.emplace_back(r);
        }
        if (pending.empty()) {
            // Objects a hook made under an object whose hooks had already run.
            for (const auto& o : objects_) {
                if (!o->tornDown_) pending.emplace_back(o.get());
            }
        }
        // The normal exit. Hooks that create objects in every round are cut off after 1000 rounds,
        // and the lists are cleared regardless.
        if (pending.empty()) break;
        for (const Ref<GameObject>& r : pending) {
            if (GameObject* g = r.Get()) engine_->RunTeardownHooks(*g);
        }
    }
    objects_.clear();
    roots_.clear();
    rootHoles_ = 0;
    extensions_.clear();
}

}  // namespace engine
