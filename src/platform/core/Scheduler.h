#pragma once
// Delayed and repeating calls, and waiting routines, owned by components and run
// once a frame on the main loop (after the components' Update). Game time is used
// unless a routine waits on real seconds.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Component;
class FrameClock;

class Scheduler {
public:
    explicit Scheduler(const FrameClock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    const FrameClock& Clock() const { return clock_; }

    /// Calls `fn` once, `delay` game seconds from now. `method` names the call for
    /// cancelling. Calls whose owner has been destroyed are dropped.
    void Invoke(Component& owner, std::string method, double delay, std::function<void()> fn);
    /// Calls `fn` after `delay` and then every `rate` game seconds (a rate of 0 or
    /// less is refused: logged, nothing scheduled).
    void InvokeRepeating(Component& owner, std::string method, double delay, double rate, std::function<void()> fn);
    void CancelInvoke(const Component& owner);
    void CancelInvoke(const Component& owner, std::string_view method);
    bool IsInvoking(const Component& owner) const;
    bool IsInvoking(const Component& owner, std::string_view method) const;

    /// Starts a routine owned by `owner`: it runs at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    size_t RunningRoutineCount() const;

    /// Runs the due calls and resumes the routines whose condition holds; each
    /// routine is resumed at most once per call.
    void Run();

    /// Drops everything (the engine's teardown).
    void Clear();

private:
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string method;
        double due;
        double rate;  ///< 0 for a single call
        double first;  ///< when the first call fell due; call n is due at first + n·rate
        std::uint64_t made = 0;  ///< calls made so far
        std::uint64_t seq;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Running {
        Ref<Component> owner;
        const Component* ownerKey;
        Routine::Handle handle;
        std::shared_ptr<RoutineState> state;
    };

    void RunCalls();
    void RunRoutines();
    void Resume(Running& r);
    void Finish(Running& r);

    const FrameClock& clock_;
    std::vector<Call> calls_;
    std::vector<std::unique_ptr<Running>> routines_;
    std::uint64_t nextSeq_ = 1;
    const RoutineState* resuming_ = nullptr;
};

}  // namespace engine
