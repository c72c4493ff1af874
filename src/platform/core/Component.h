#pragma once
// Base of every behaviour attached to a scene object.
//
// The engine calls the hooks on the main loop, in this order within a frame:
// Start (once, before the component's first fixed step or update, in the frame
// after it was created), FixedUpdate and the physics events (per fixed step),
// OnTapped, Update, scheduled calls and routines, LateUpdate. Awake runs when the
// component is created on an active object (or when its object or scene first
// becomes active); OnEnable / OnDisable whenever it starts or stops taking part;
// OnDestroy once, when it or its object is destroyed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Transform;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const std::string& Name() const;  ///< the object's name

    bool Enabled() const { return enabled_; }
    /// Enabling an awake component on an active object calls OnEnable; disabling calls OnDisable.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics events, dispatched after the fixed step that found them. `other` is
    // the other collider; its object, name and tag are reached through it.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    /// A tap (or click) landed on this object's collider.
    virtual void OnTapped() {}

    /// The named operations this type offers (GameObject::SendMessage); none by default.
    virtual const OperationTable* Operations() const { return nullptr; }

    // Scheduled calls (game time), cancelled with the component.
    void Invoke(std::string method, double delay, std::function<void()> fn);
    void InvokeRepeating(std::string method, double delay, double rate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Waiting routines, stopped with the component or when its object is deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    bool IsAwake() const { return awake_; }
    /// Start has run. A component whose type has none of Start, FixedUpdate,
    /// Update and LateUpdate is never started: it takes no part in the frame.
    bool IsStarted() const { return started_; }

    /// The hooks a component's type overrides. The engine walks only the components
    /// that have a frame hook when it calls that hook, and builds no physics event
    /// that no component has a hook for.
    enum Hook : std::uint16_t {
        kStartHook = 1 << 0,
        kFixedUpdateHook = 1 << 1,
        kUpdateHook = 1 << 2,
        kLateUpdateHook = 1 << 3,
        kTriggerEnterHook = 1 << 4,
        kTriggerStayHook = 1 << 5,
        kTriggerExitHook = 1 << 6,
        kCollisionEnterHook = 1 << 7,
        kCollisionStayHook = 1 << 8,
        kCollisionExitHook = 1 << 9,
        kFrameHooks = kStartHook | kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
        kAllHooks = (1 << 10) - 1,
    };
    static constexpr int kHookCount = 10;
    /// The hooks of type T (one that cannot be told, say a private override, counts as overridden).
    template <typename T>
    static constexpr std::uint16_t HooksOf() {
        using Frame = void (Component::*)();
        using Trigger = void (Component::*)(Collider&);
        using Contact = void (Component::*)(const Collision&);
        std::uint16_t hooks = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Start), Frame>; }) hooks |= kStartHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Frame>; }) hooks |= kFixedUpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Frame>; }) hooks |= kUpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Frame>; }) hooks |= kLateUpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), Trigger>; }) hooks |= kTriggerEnterHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), Trigger>; }) hooks |= kTriggerStayHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), Trigger>; }) hooks |= kTriggerExitHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), Contact>; }) {
            hooks |= kCollisionEnterHook;
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionStay), Contact>; }) {
            hooks |= kCollisionStayHook;
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionExit), Contact>; }) {
            hooks |= kCollisionExitHook;
        }
        return hooks;
    }
    std::uint16_t Hooks() const { return hooks_; }
    bool IsDestroying() const { return destroying_; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  ///< OnEnable called and OnDisable not yet
    bool destroying_ = false;
    bool destroyed_ = false;
    size_t slot_ = 0;  ///< index in the engine's list of awake components
    std::uint16_t hooks_ = kAllHooks;
    size_t hookSlots_[3] = {0, 0, 0};  ///< indices in the engine's lists of FixedUpdate, Update and LateUpdate
};

}  // namespace engine
