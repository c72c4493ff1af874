#pragma once
// The engine: clock, scheduler, scenes, resources, services and the frame order.
// One Engine per run of the game (or per test); Engine::Current() is the one that
// was created last and is still alive.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Services.h"

namespace engine {

class Component;
class GameObject;

/// Wall-clock cost of the last frame, split as --stats reports it.
struct FrameCost {
    double updateSeconds = 0.0;  ///< fixed steps, physics, updates, routines, tweens
    double renderSeconds = 0.0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine (the latest created); null when there is none.
    static Engine* Current();

    FrameClock& Clock() { return clock_; }
    const FrameClock& Clock() const { return clock_; }
    Scheduler& GetScheduler() { return scheduler_; }
    SceneManager& Scenes() { return scenes_; }
    const SceneManager& Scenes() const { return scenes_; }
    Resources& GetResources() { return resources_; }
    Services& GetServices() { return services_; }

    /// Adds a frame system; systems run in the order they were added.
    template <typename T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    /// Runs one frame that took `realSeconds` of real time, in the engine's frame order.
    void Frame(double realSeconds);
    bool InFrame() const { return inFrame_; }
    const FrameCost& LastFrameCost() const { return lastCost_; }

    /// Destroys at the end of the frame; outside a frame at once, unless called
    /// while a builder or a component's Awake is running (then when that is done,
    /// or at the end of the next frame).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    /// Destroys now (for teardown and tests); never call from a component's own hook.
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object) { scenes_.DontDestroyOnLoad(object); }

    /// While a build scope is open, created components wait to wake until the
    /// outermost scope closes, so the builder can fill their fields first.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }
        ~BuildScope() { engine_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };
    bool IsBuilding() const { return buildDepth_ > 0; }

    /// Number of components that take part in the frame (awake and not destroyed).
    size_t ComponentCount() const;
    /// Whether an awake component has one of `hooks` (Component::Hook bits) in its type.
    bool AnyComponentHas(std::uint16_t hooks) const;

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;

    // Lifecycle plumbing used by GameObject, Component and Scene.
    void OnComponentAttached(Component& c);
    void WakeIfReady(Component& c);
    void OnActivationChanged(Component& c, bool nowActive);
    void OnEnabledChanged(Component& c);
    void DestroyObjectNow(GameObject& object);
    /// A scene's teardown: the OnDisable/OnDestroy calls DestroyObjectNow makes, in
    /// the same order, but the objects stay linked and owned by their scene, which
    /// frees them all together afterwards.
    void RunTeardownHooks(GameObject& object);
    void DestroyComponentNow(Component& c);
    void RemoveComponentNow(Component& c);
    /// Outside a frame, a builder and a component's Awake, Destroy acts at once.
    bool CanDestroyAtOnce() const;
    void EndBuild();
    void RunStarts();
    void RunDeferredDestruction();
    void NotifySceneBuilt(Scene& scene);
    void NotifySceneUnloading(Scene& scene);

    void CountHooks(const Component& c, int change);
    /// Calls `fn` on the started, active and enabled components of `list` that were there when it began.
    template <typename Fn>
    static void ForEachRunning(const std::vector<Component*>& list, Fn&& fn);

    FrameClock clock_;
    Scheduler scheduler_;
    Services services_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    SceneManager scenes_;
    Resources resources_;

    std::vector<Component*> behaviours_;  ///< awake components in wake order; null holes
    bool behavioursHaveHoles_ = false;
    /// The awake components with FixedUpdate, Update and LateUpdate, each in wake
    /// order with null holes (a component's slots are Component::hookSlots_).
    std::vector<Component*> hooked_[3];
    /// Awake components with a frame hook whose Start has not run yet, in wake order.
    std::vector<Ref<Component>> unstarted_;
    int hookCounts_[16] = {};  ///< awake components with each Component::Hook bit
    std::vector<Ref<Component>> pendingWake_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    int buildDepth_ = 0;
    int callbackDepth_ = 0;  ///< inside Awake/OnEnable called by WakeIfReady
    bool inFrame_ = false;
    FrameCost lastCost_;
    Engine* previous_ = nullptr;
};

/// Destroy / DontDestroyOnLoad on the object's own engine.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
