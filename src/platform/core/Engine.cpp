/*
 * Runs the frame and the life cycle of components. WakeIfReady enters a component in the engine's
 * lists, RunStarts gives it Start if it has a frame hook, and ForEachRunning then makes its
 * per-frame calls. Destroy only queues its target inside a frame, a build scope or an Awake, and
 * RunDeferredDestruction carries that out later. A destroyed component leaves a null hole in the
 * lists, so that loops walking them by index stay valid; Frame closes the holes once those loops
 * are done.
 */
#include "platform/core/Engine.h"

#include <chrono>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// The engine's lists of components by frame hook (Engine::hooked_).
constexpr int kFixedUpdateList = 0;
constexpr int kUpdateList = 1;
constexpr int kLateUpdateList = 2;
constexpr int kHookedLists = 3;
// Entry k is the hook whose components go into hooked_[k], so the order here must match the three
// indices above.
constexpr std::uint16_t kHookOfList[kHookedLists] = {Component::kFixedUpdateHook, Component::kUpdateHook,
                                                    Component::kLateUpdateHook};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

// previous_ takes the old g_current before the body replaces it, so the destructor can put it back
// when engines die in reverse order of creation.
Engine::Engine() : scheduler_(clock_), scenes_(*this), resources_(*this), previous_(g_current) { g_current = this; }

Engine::~Engine() {
    // Scenes go while this engine is still current and its members are alive, because destroying
    // components runs their hooks and uses the scheduler.
    scenes_.UnloadAll();
    scheduler_.Clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

// Uses the counts kept by CountHooks instead of walking the components; with several bits given,
// one match is enough.
bool Engine::AnyComponentHas(std::uint16_t hooks) const {
    for (int bit = 0; bit < Component::kHookCount; ++bit) {
        if ((hooks & (1u << bit)) != 0 && hookCounts_[bit] > 0) return true;
    }
    return false;
}

size_t Engine::ComponentCount() const {
    size_t n = 0;
    for (const Component* c : behaviours_) n += c != nullptr ? 1 : 0;
    return n;
}

// ---- lifecycle ------------------------------------------------------------

void Engine::OnComponentAttached(Component& c) { WakeIfReady(c); }

void Engine::WakeIfReady(Component& c) {
    if (c.awake_ || c.destroyed_) return;
    GameObject& g = c.GetGameObject();
    if (!g.ActiveInHierarchy()) return;  // wakes when its object first becomes active
    // EndBuild calls this method again for each queued component. One queued twice is woken once,
    // because the second call stops at the awake_ test.
    if (buildDepth_ > 0) {
        pendingWake_.emplace_back(&c);
        return;
    }
    c.awake_ = true;
    // The slot is the index that push_back is about to fill; DestroyComponentNow uses it to clear
    // the entry without a search.
    c.slot_ = behaviours_.size();
    behaviours_.push_back(&c);
    for (int k = 0; k < kHookedLists; ++k) {
        if ((c.hooks_ & kHookOfList[k]) == 0) continue;
        c.hookSlots_[k] = hooked_[k].size();
        hooked_[k].push_back(&c);
    }
    if ((c.hooks_ & Component::kFrameHooks) != 0) unstarted_.emplace_back(&c);
    CountHooks(c, 1);
    // A component may destroy its own object from Awake (a second copy of a
    // run-long object): that waits until the code that created it is done.
    ++callbackDepth_;
    c.Awake();
    // Tested after Awake because Awake may have disabled the component, deactivated its object, or
    // switched it off and on so that OnEnable has already run.
    if (!c.destroyed_ && !c.destroying_ && c.enabled_ && g.ActiveInHierarchy() && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    --callbackDepth_;
}

void Engine::CountHooks(const Component& c, int change) {
    for (int bit = 0; bit < Component::kHookCount; ++bit) {
        if ((c.hooks_ & (1u << bit)) != 0) hookCounts_[bit] += change;
    }
}

void Engine::OnActivationChanged(Component& c, bool nowActive) {
    if (c.destroyed_) return;
    if (nowActive) {
        if (!c.awake_) {
            WakeIfReady(c);
        } else if (c.enabled_ && !c.enabledCalled_) {
            c.enabledCalled_ = true;
            c.OnEnable();
        }
    } else {
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
        // Deactivation stops routines even on a disabled component, but leaves Invoke calls
        // scheduled; DestroyComponentNow cancels both.
        scheduler_.StopAll(c);
    }
}

void Engine::OnEnabledChanged(Component& c) {
    // Before waking, only the flag changes; WakeIfReady reads it when it decides whether to call
    // OnEnable.
    if (!c.awake_ || c.destroyed_) return;
    if (c.enabled_ && c.gameObject_->ActiveInHierarchy() && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    } else if (!c.enabled_ && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Component>> wake;
    // Swapped out first, since an Awake may open its own build scope, which fills and drains
    // pendingWake_ while this loop runs.
    wake.swap(pendingWake_);
    for (Ref<Component>& r : wake) {
        if (Component* c = r.Get()) WakeIfReady(*c);
    }
    // What the woken components destroyed goes now that the builder is done with them.
    if (CanDestroyAtOnce()) RunDeferredDestruction();
}

void Engine::RunStarts() {
    // Components woken during the loop are appended and wait for the next frame.
    const size_t n = unstarted_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = unstarted_[i].Get();
        if (c != nullptr && !c->started_ && c->IsActiveAndEnabled() && !c->destroying_ &&
            !c->GetGameObject().IsDestroying()) {
            c->started_ = true;
            c->Start();
        }
    }
    // A component that is disabled or inactive stays listed and is tried again each frame, so its
    // Start comes in the first frame that finds it active.
    std::erase_if(unstarted_, [](const Ref<Component>& r) {
        const Component* c = r.Get();
        return c == nullptr || c->started_ || c->destroyed_;
    });
}

template <typename Fn>
void Engine::ForEachRunning(const std::vector<Component*>& list, Fn&& fn) {
    // Components woken during the loop are appended and wait for their Start.
    const size_t n = list.size();
    // Walked by index because fn may wake components, and the append may reallocate the list. A
    // component whose destruction is only queued still gets its calls, as destroying_ is not
    // tested.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c != nullptr && c->started_ && c->enabledCalled_ && !c->destroyed_) fn(*c);
    }
}

// ---- destruction ----------------------------------------------------------

bool Engine::CanDestroyAtOnce() const { return !inFrame_ && callbackDepth_ == 0 && buildDepth_ == 0; }

void Engine::Destroy(GameObject& object) {
    if (object.destroying_) return;
    if (CanDestroyAtOnce()) {
        DestroyObjectNow(object);
        return;
    }
    // The whole subtree is marked now, so RunStarts skips its components and a later Destroy of a
    // child returns early. Only the top object is queued, because DestroyObjectNow goes down to
    // the children itself.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroying_ = true;
        for (Transform* t : g->GetTransform().Children()) stack.push_back(&t->GetGameObject());
    }
    pendingDestroyObjects_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroying_ || component.destroyed_) return;
    if (CanDestroyAtOnce()) {
        RemoveComponentNow(component);
        return;
    }
    component.destroying_ = true;
    pendingDestroyComponents_.emplace_back(&component);
}

void Engine::DestroyImmediate(GameObject& object) { DestroyObjectNow(object); }

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.destroying_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    // A component that never woke gets no OnDestroy.
    if (c.awake_) c.OnDestroy();
    // Comes after the hooks, so that whatever OnDisable or OnDestroy scheduled is dropped too.
    scheduler_.StopAll(c);
    scheduler_.CancelInvoke(c);
    c.destroyed_ = true;
    if (c.awake_ && c.slot_ < behaviours_.size() && behaviours_[c.slot_] == &c) {
        behaviours_[c.slot_] = nullptr;
        behavioursHaveHoles_ = true;
    }
    for (int k = 0; k < kHookedLists; ++k) {
        std::vector<Component*>& list = hooked_[k];
        // The pointer comparison matters: hookSlots_ stays 0 for a list the component is not in,
        // and without the test its destruction would clear another component's entry at index 0.
        if (c.awake_ && c.hookSlots_[k] < list.size() && list[c.hookSlots_[k]] == &c) list[c.hookSlots_[k]] = nullptr;
    }
    if (c.awake_) CountHooks(c, -1);
    c.MarkDead();
}

void Engine::DestroyObjectNow(GameObject& object) {
    object.destroying_ = true;
    // The size is read again on each turn, so a component added by a hook is destroyed as well.
    for (size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
    // A copy, because each child detaches itself from this object as it is destroyed, which
    // changes Children().
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* t : children) DestroyObjectNow(t->GetGameObject());
    Scene& scene = object.GetScene();
    if (object.GetTransform().Parent() == nullptr) {
        scene.RemoveRoot(object);
    } else {
        object.GetTransform().DetachFromParent();
    }
    std::unique_ptr<GameObject> owned = scene.Take(object);
    // `owned` goes out of scope here: the object and its components are freed.
}

void Engine::RunTeardownHooks(GameObject& object) {
    object.destroying_ = true;
    object.tornDown_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
    // A hook may destroy a later child at once.
    std::vector<Ref<GameObject>> children;
    children.reserve(object.GetTransform().ChildCount());
    for (Transform* t : object.GetTransform().Children()) children.emplace_back(&t->GetGameObject());
    for (const Ref<GameObject>& child : children) {
        if (GameObject* g = child.Get(); g != nullptr && !g->tornDown_) RunTeardownHooks(*g);
    }
}

void Engine::RemoveComponentNow(Component& c) {
    GameObject& g = c.GetGameObject();
    DestroyComponentNow(c);
    auto& list = g.components_;
    // Searched after the hooks have run, since they may have changed the object's component list.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            list.erase(it);
            break;
        }
    }
}

void Engine::RunDeferredDestruction() {
    // OnDestroy hooks may destroy more; repeat until quiet.
    for (int round = 0; round < 100; ++round) {
        if (pendingDestroyComponents_.empty() && pendingDestroyObjects_.empty()) break;
        std::vector<Ref<Component>> comps;
        comps.swap(pendingDestroyComponents_);
        for (Ref<Component>& r : comps) {
            if (Component* c = r.Get()) RemoveComponentNow(*c);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(pendingDestroyObjects_);
        for (Ref<GameObject>& r : objects) {
            if (GameObject* g = r.Get()) DestroyObjectNow(*g);
        }
    }
}

void Engine::NotifySceneBuilt(Scene& scene) {
    if (IsBuilding()) return;  // an outer build's end tells
    for (auto& s : systems_) s->OnSceneBuilt(scene);
}

void Engine::NotifySceneUnloading(Scene& scene) {
    for (auto& s : systems_) s->OnSceneUnloading(scene);
}

// ---- the frame --------------------------------------------------------------

void Engine::Frame(double realSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    inFrame_ = true;
    const int steps = clock_.BeginFrame(realSeconds);

    for (auto& s : systems_) s->PollInput(*this);
    RunStarts();

    // With 0 steps no FixedUpdate runs, yet Update and LateUpdate still run once; with 3 steps,
    // FixedUpdate runs three times before them.
    for (int i = 0; i < steps; ++i) {
        clock_.EnterFixedStep();
        ForEachRunning(hooked_[kFixedUpdateList], [](Component& c) { c.FixedUpdate(); });
        for (auto& s : systems_) s->FixedStep(*this, FrameClock::kFixedDeltaTime);
        clock_.LeaveFixedStep();
    }

    for (auto& s : systems_) s->DispatchTaps(*this);
    ForEachRunning(hooked_[kUpdateList], [](Component& c) { c.Update(); });
    scheduler_.Run();
    for (auto& s : systems_) s->AfterRoutines(*this, clock_.DeltaTime());
    ForEachRunning(hooked_[kLateUpdateList], [](Component& c) { c.LateUpdate(); });

    RunDeferredDestruction();
    scenes_.EndOfFrame();
    // Since inFrame_ is still true, anything passed to Destroy during EndOfFrame was queued; this
    // second pass removes it before rendering.
    RunDeferredDestruction();
    // Closes the holes in place and keeps wake order: [A, null, B] becomes [A, B], and B's slot
    // goes from 2 to 1. The slots must be rewritten with the move, or DestroyComponentNow would
    // miss the entry. One flag covers the hook lists too, because their holes are made in the same
    // call.
    if (behavioursHaveHoles_) {
        size_t out = 0;
        for (Component* c : behaviours_) {
            if (c == nullptr) continue;
            c->slot_ = out;
            behaviours_[out++] = c;
        }
        behaviours_.resize(out);
        for (int k = 0; k < kHookedLists; ++k) {
            std::vector<Component*>& list = hooked_[k];
            size_t kept = 0;
            for (Component* c : list) {
                if (c == nullptr) continue;
                c->hookSlots_[k] = kept;
                list[kept++] = c;
            }
            list.resize(kept);
        }
        behavioursHaveHoles_ = false;
    }
    const auto t1 = Clock::now();

    // Still inside the frame, so a Destroy called while rendering is queued and waits for a later
    // pass.
    for (auto& s : systems_) s->Render(*this);
    const auto t2 = Clock::now();
    inFrame_ = false;
    lastCost_.updateSeconds = Seconds(t1 - t0);
    lastCost_.renderSeconds = Seconds(t2 - t1);
}

// Null is ignored here and in the two functions below.
void Destroy(GameObject* object) {
    if (object != nullptr) object->GetEngine().Destroy(*object);
}

void Destroy(Component* component) {
    if (component != nullptr) component->GetEngine().Destroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object != nullptr) object->GetEngine().DontDestroyOnLoad(*object);
}

}  // namespace engine
