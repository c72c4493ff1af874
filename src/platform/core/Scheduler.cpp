/*
 * Runs delayed calls and coroutine routines for components, driven by one Run per frame. Invoke
 * and InvokeRepeating file a call with its due time, and Start files a routine and runs it to its
 * first wait. Run makes the calls that have fallen due, then resumes the routines whose wait is
 * over; a wait is a WaitCondition kept in the routine's promise and polled against the clock.
 * Cancelling or stopping leaves the entry in its list, marked or emptied, for RunCalls or
 * RunRoutines to erase at its end.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

class GameTimeCondition final : public WaitCondition {
public:
    explicit GameTimeCondition(double until) : until_(until) {}
    bool Ready(const Scheduler& s) const override { return s.Clock().Time() >= until_; }

private:
    double until_;
};

class RealTimeCondition final : public WaitCondition {
public:
    explicit RealTimeCondition(double until) : until_(until) {}
    bool Ready(const Scheduler& s) const override { return s.Clock().UnscaledTime() >= until_; }

private:
    double until_;
};

// The test is strict so that a wait begun in frame 10, before Run, is not met by the Run of that
// same frame: it holds 10 and is ready once the count reads 11.
class FrameCondition final : public WaitCondition {
public:
    explicit FrameCondition(std::uint64_t frame) : frame_(frame) {}
    bool Ready(const Scheduler& s) const override { return s.Clock().FrameCount() > frame_; }

private:
    std::uint64_t frame_;
};

class PredicateCondition final : public WaitCondition {
public:
    explicit PredicateCondition(std::function<bool()> p) : predicate_(std::move(p)) {}
    bool Ready(const Scheduler&) const override { return !predicate_ || predicate_(); }

private:
    std::function<bool()> predicate_;
};

class CompletionCondition final : public WaitCondition {
public:
    explicit CompletionCondition(Completion c) : completion_(std::move(c)) {}
    bool Ready(const Scheduler&) const override { return completion_ == nullptr || completion_->IsDone(); }

private:
    Completion completion_;
};

class RoutineEndCondition final : public WaitCondition {
public:
    explicit RoutineEndCondition(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool Ready(const Scheduler&) const override { return state_ == nullptr || state_->done; }

private:
    std::shared_ptr<RoutineState> state_;
};

// Limits how often one repeating call runs in a single frame after a stall. At a rate of 0.001 s
// and a jump of 20 s about 20000 calls are due: 10000 run now, and the rest stay due for the next
// frame.
constexpr int kMaxCatchUpCalls = 10000;

// The frame clock is a running sum of frame times, so a call due exactly at a
// frame's time can find the clock a hair short of it. A call this close to the
// frame's time belongs to that frame.
constexpr double kDueSlack = 1e-6;

}  // namespace

std::unique_ptr<WaitCondition> WaitSeconds::MakeCondition(const Scheduler& s) const {
    return std::make_unique<GameTimeCondition>(s.Clock().Time() + seconds);
}
std::unique_ptr<WaitCondition> WaitRealSeconds::MakeCondition(const Scheduler& s) const {
    return std::make_unique<RealTimeCondition>(s.Clock().UnscaledTime() + seconds);
}
std::unique_ptr<WaitCondition> NextFrame::MakeCondition(const Scheduler& s) const {
    return std::make_unique<FrameCondition>(s.Clock().FrameCount());
}
std::unique_ptr<WaitCondition> WaitUntil::MakeCondition(const Scheduler&) const {
    return std::make_unique<PredicateCondition>(predicate);
}
std::unique_ptr<WaitCondition> WaitFor::MakeCondition(const Scheduler&) const {
    return std::make_unique<CompletionCondition>(completion);
}

void RoutineHandle::await_suspend(Routine::Handle h) {
    h.promise().wait = std::make_unique<RoutineEndCondition>(state_);
}

// Awaiting a Routine starts it as a separate entry with the same owner, and it runs to its first
// wait inside the parent's own resume. Start sets both pointers before the first resume; without
// them nothing is started.
RoutineHandle RoutinePromise::await_transform(Routine&& child) {
    if (scheduler == nullptr || owner == nullptr) return RoutineHandle();
    return scheduler->Start(*owner, std::move(child));
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Invoke(Component& owner, std::string method, double delay, std::function<void()> fn) {
    const double due = clock_.Time() + std::max(0.0, delay);
    calls_.push_back(Call{Ref<Component>(&owner), &owner, std::move(method), due, 0.0, due, 0, nextSeq_++, std::move(fn)});
}

void Scheduler::InvokeRepeating(Component& owner, std::string method, double delay, double rate,
                                std::function<void()> fn) {
    if (rate <= 0.0) {
        LogError("InvokeRepeating '" + method + "': the repeat rate must be above 0");
        return;
    }
    const double due = clock_.Time() + std::max(0.0, delay);
    calls_.push_back(Call{Ref<Component>(&owner), &owner, std::move(method), due, rate, due, 0, nextSeq_++, std::move(fn)});
}

void Scheduler::CancelInvoke(const Component& owner) {
    for (Call& c : calls_) {
        if (c.ownerKey == &owner) c.cancelled = true;
    }
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view method) {
    for (Call& c : calls_) {
        if (c.ownerKey == &owner && c.method == method) c.cancelled = true;
    }
}

// The owner is tested beside the address because a new component can sit where a destroyed one
// was, and would otherwise answer for the old one's calls.
bool Scheduler::IsInvoking(const Component& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.ownerKey == &owner && c.owner; });
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerKey == &owner && c.method == method && c.owner;
    });
}

void Scheduler::RunCalls() {
    const double now = clock_.Time() + kDueSlack;
    // The calls due now, in the order they fall due; calls scheduled while these
    // run wait for the next frame.
    std::vector<std::uint64_t> due;
    for (const Call& c : calls_) {
        if (!c.cancelled && c.due <= now) due.push_back(c.seq);
    }
    if (!due.empty()) {
        // Calls are looked up again by seq each time, because a call that schedules others can
        // make calls_ reallocate and leave a kept pointer dangling.
        auto find = [this](std::uint64_t seq) -> Call* {
            for (Call& c : calls_) {
                if (c.seq == seq) return &c;
            }
            return nullptr;
        };
        std::vector<std::pair<double, std::uint64_t>> order;
        for (std::uint64_t seq : due) order.emplace_back(find(seq)->due, seq);
        std::sort(order.begin(), order.end());
        for (const auto& [when, seq] : order) {
            (void)when;
            // Makes up the repeats that have fallen due: with a first due time of 1.0, a rate of
            // 0.25 and the clock at 1.6, it runs for 1.0, 1.25 and 1.5 and stops at 1.75.
            for (int n = 0; n < kMaxCatchUpCalls; ++n) {
                Call* c = find(seq);
                if (c == nullptr || c->cancelled || c->due > now) break;
                if (!c->owner) {
                    c->cancelled = true;
                    break;
                }
                // The next due time or the cancel mark is set before fn runs, so IsInvoking inside
                // a single call no longer counts it, and a CancelInvoke made by fn is not
                // overwritten afterwards.
                if (c->rate > 0.0) {
                    // From the first due time, not by adding up rates: no drift.
                    c->due = c->first + static_cast<double>(++c->made) * c->rate;
                } else {
                    c->cancelled = true;
                }
                // Copy: the call may schedule others, which can move calls_.
                std::function<void()> fn = c->fn;
                fn();
            }
        }
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.owner; }),
                 calls_.end());
}

// routines_ holds pointers so that a Running keeps its address when the routine starts others
// during its first resume and the vector grows. The returned handle may already be done.
RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return RoutineHandle();
    auto state = std::make_shared<RoutineState>();
    state->id = nextSeq_++;
    h.promise().scheduler = this;
    h.promise().owner = &owner;
    routines_.push_back(std::make_unique<Running>(Running{Ref<Component>(&owner), &owner, h, state}));
    Resume(*routines_.back());
    return RoutineHandle(state);
}

void Scheduler::Resume(Running& r) {
    // Resumes nest when a routine starts another, so the outer value is put back afterwards. Stop
    // and StopAll compare with it to spot a routine that is stopping itself.
    const RoutineState* outer = resuming_;
    resuming_ = r.state.get();
    // The met condition is dropped first: if the routine suspends without setting a new one, the
    // empty wait makes RunRoutines resume it on its next pass.
    r.handle.promise().wait.reset();
    r.handle.resume();
    resuming_ = outer;
    if (r.handle.done() || r.state->stopRequested) {
        // The exception lives in the promise, so it is logged before Finish destroys the frame.
        if (r.handle.done() && r.handle.promise().exception) {
            try {
                std::rethrow_exception(r.handle.promise().exception);
            } catch (const std::exception& e) {
                LogError(std::string("a routine ended with an error: ") + e.what());
            } catch (...) {
                LogError("a routine ended with an unknown error");
            }
        }
        Finish(r);
    }
}

// Can be called twice: the first call empties the handle, which also tells RunRoutines to erase
// the entry. Setting done is what releases routines waiting for this one.
void Scheduler::Finish(Running& r) {
    if (r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
    r.state->done = true;
}

// A coroutine frame must not be destroyed while its own code is running, so a routine stopping
// itself only leaves a request, which Resume acts on once control is back.
void Scheduler::Stop(const RoutineHandle& handle) {
    if (!handle.IsValid()) return;
    for (auto& r : routines_) {
        if (r->state == handle.State() && r->handle) {
            if (resuming_ == r->state.get()) {
                r->state->stopRequested = true;  // ends when it next suspends
            } else {
                Finish(*r);
            }
        }
    }
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& r : routines_) {
        if (r->ownerKey != &owner || !r->handle) continue;
        if (resuming_ == r->state.get()) {
            r->state->stopRequested = true;
        } else {
            Finish(*r);
        }
    }
}

size_t Scheduler::RunningRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const auto& r) { return r->handle && !r->state->done; }));
}

void Scheduler::RunRoutines() {
    // The count is taken first, so routines started during the pass, which have already run to
    // their first wait, are not resumed again in it.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = *routines_[i];
        if (!r.handle) continue;
        if (!r.owner) {
            Finish(r);
            continue;
        }
        const WaitCondition* wait = r.handle.promise().wait.get();
        // List order decides how soon an ending is noticed: a parent at index 0 is checked before
        // its child at index 1, so when the child ends in this pass the parent resumes in the
        // next.
        if (wait == nullptr || wait->Ready(*this)) Resume(r);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->handle; }),
                    routines_.end());
}

void Scheduler::Run() {
    // Calls go first, so a flag set by a call due now can release a waiting routine in the same
    // frame.
    RunCalls();
    RunRoutines();
}

void Scheduler::Clear() {
    calls_.clear();
    for (auto& r : routines_) Finish(*r);
    routines_.clear();
}

}  // namespace engine
