#pragma once
// Waiting routines: C++20 coroutines run by the engine's scheduler on the main
// loop. A routine belongs to the component that started it and is stopped when
// that component is destroyed, when its object is deactivated, or on request.
//
//   Routine Blink() {
//       while (true) {
//           lamp->SetActive(!lamp->ActiveSelf());
//           co_await WaitSeconds(0.5f);      // game time: frozen at time scale 0
//       }
//   }
//   ... StartCoroutine(Blink());
//
// Awaitables: WaitSeconds (game time), WaitRealSeconds (unscaled time), NextFrame,
// WaitUntil(predicate), WaitFor(completion), a RoutineHandle (another routine's
// end) and a Routine (started as a child and awaited).

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Coro.h"

namespace engine {

class Scheduler;
class Component;

/// A condition a suspended routine waits on; polled once per frame.
class WaitCondition {
public:
    virtual ~WaitCondition() = default;
    virtual bool Ready(const Scheduler& scheduler) const = 0;
};

/// A flag that a producer (a download, a tween) sets when it is finished; routines
/// can wait for it.
class CompletionFlag {
public:
    bool IsDone() const { return done_; }
    void SetDone() { done_ = true; }

private:
    bool done_ = false;
};
using Completion = std::shared_ptr<CompletionFlag>;
inline Completion MakeCompletion() { return std::make_shared<CompletionFlag>(); }

class Routine;
class RoutineHandle;

struct RoutinePromise {
    Routine get_return_object();
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    template <typename A>
    A&& await_transform(A&& awaitable) {
        return std::forward<A>(awaitable);
    }
    /// `co_await ChildRoutine()` starts the child under the same owner and waits for its end.
    RoutineHandle await_transform(Routine&& child);

    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::unique_ptr<WaitCondition> wait;
    std::exception_ptr exception;
};

/// The value a routine function returns; hand it to Component::StartCoroutine.
class Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = coro::coroutine_handle<RoutinePromise>;

    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

inline Routine RoutinePromise::get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }

/// Shared state of a started routine: whether it has ended (finished or stopped).
struct RoutineState {
    bool done = false;
    bool stopRequested = false;
    unsigned long long id = 0;
};

/// Names a started routine: stop it or wait for its end. Empty when the routine
/// could not be started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ == nullptr || state_->done; }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

    // Awaiting a handle waits for that routine's end.
    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
/// Common shape of the awaitables: never ready at once, install a condition.
template <typename Derived>
struct ConditionAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = static_cast<Derived*>(this)->MakeCondition(*h.promise().scheduler); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes once `seconds` of game time (scaled) have passed.
struct WaitSeconds : detail::ConditionAwaitable<WaitSeconds> {
    explicit WaitSeconds(double s) : seconds(s) {}
    std::unique_ptr<WaitCondition> MakeCondition(const Scheduler& s) const;
    double seconds;
};

/// Resumes once `seconds` of real (unscaled) time have passed.
struct WaitRealSeconds : detail::ConditionAwaitable<WaitRealSeconds> {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    std::unique_ptr<WaitCondition> MakeCondition(const Scheduler& s) const;
    double seconds;
};

/// Resumes in the next frame.
struct NextFrame : detail::ConditionAwaitable<NextFrame> {
    std::unique_ptr<WaitCondition> MakeCondition(const Scheduler& s) const;
};

/// Resumes in the first frame in which the predicate holds (polled once a frame).
/// A predicate that captures anything with a destructor (a shared_ptr, say) is
/// named before the co_await, not written inside it: GCC 12 destroys a capturing
/// lambda written in the co_await expression twice when the routine is destroyed
/// while it waits. The constructor refuses such a temporary at compile time.
///   auto loaded = [load] { return load->isDone; };
///   co_await WaitUntil(loaded);
struct WaitUntil : detail::ConditionAwaitable<WaitUntil> {
    template <typename Predicate>
    explicit WaitUntil(Predicate&& p) : predicate(std::forward<Predicate>(p)) {
        static_assert(std::is_lvalue_reference_v<Predicate> || std::is_trivially_destructible_v<std::decay_t<Predicate>>,
                      "name a capturing predicate before co_await WaitUntil(...): GCC 12 destroys such a temporary "
                      "twice when the waiting routine is destroyed");
    }
    std::unique_ptr<WaitCondition> MakeCondition(const Scheduler& s) const;
    std::function<bool()> predicate;
};

/// Resumes once the completion flag is set (a download, a tween's end).
struct WaitFor : detail::ConditionAwaitable<WaitFor> {
    explicit WaitFor(Completion c) : completion(std::move(c)) {}
    bool await_ready() const noexcept { return completion == nullptr || completion->IsDone(); }
    std::unique_ptr<WaitCondition> MakeCondition(const Scheduler& s) const;
    Completion completion;
};

}  // namespace engine
