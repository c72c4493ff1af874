/*
 * Passes a component's calls on to its object and, through it, to the engine and its scheduler, so
 * apart from SetEnabled and IsActiveAndEnabled these methods need a component that is already
 * attached to an object.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

Engine& Component::GetEngine() const { return gameObject_->GetEngine(); }

const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attachment only the flag is stored; Engine::WakeIfReady reads it after Awake to
    // decide whether OnEnable is due.
    if (gameObject_ != nullptr) GetEngine().OnEnabledChanged(*this);
}

// Reads enabledCalled_ rather than enabled_, so an enabled component on an inactive object gives
// false. The engine changes that flag before calling the hook: this is already true inside
// OnEnable and already false inside OnDisable.
bool Component::IsActiveAndEnabled() const { return enabledCalled_ && !destroyed_; }

void Component::Invoke(std::string method, double delay, std::function<void()> fn) {
    GetEngine().GetScheduler().Invoke(*this, std::move(method), delay, std::move(fn));
}

void Component::InvokeRepeating(std::string method, double delay, double rate, std::function<void()> fn) {
    GetEngine().GetScheduler().InvokeRepeating(*this, std::move(method), delay, rate, std::move(fn));
}

void Component::CancelInvoke() { GetEngine().GetScheduler().CancelInvoke(*this); }

void Component::CancelInvoke(std::string_view method) { GetEngine().GetScheduler().CancelInvoke(*this, method); }

bool Component::IsInvoking(std::string_view method) const {
    return GetEngine().GetScheduler().IsInvoking(*this, method);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Like the engines this mirrors: an inactive object cannot start routines.
    if (destroyed_ || !gameObject_->ActiveInHierarchy()) return RoutineHandle();
    return GetEngine().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { GetEngine().GetScheduler().Stop(handle); }

void Component::StopAllCoroutines() { GetEngine().GetScheduler().StopAll(*this); }

}  // namespace engine
