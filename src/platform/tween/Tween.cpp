/*
 * Advances a single tween by frame time: Step uses up the delay, begins the tween once, applies
 * eased progress and reports completion. Its false return asks the system to remove the tween.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

namespace {
/// Runs whose elapsed time is this close to their length count as finished
/// (sums of 1/60 s frames, and lengths measured in floats, rarely hit a length exactly).
constexpr double kEndTolerance = 1e-6;
}  // namespace

Tween::Tween(GameObject& target, const TweenParams& params)
    : target_(&target),
      owner_(params.owner),
      hasOwner_(params.owner != nullptr),
      duration_(std::max(0.0, params.duration)),
      delay_(std::max(0.0, params.delay)),
      timeScale_(std::max(0.0, params.timeScale)),
      ease_(params.ease),
      paused_(params.paused),
      autoKill_(params.autoKill),
      onComplete_(params.onComplete),
      completion_(MakeCompletion()) {}

bool Tween::IsAlive() const {
    if (killed_ || !target_) return false;
    // A null owner_ alone cannot tell a destroyed owner from one never given; hasOwner_ keeps that
    // difference.
    return !hasOwner_ || owner_;
}

void Tween::Restart() {
    BeginRun();
    paused_ = false;
}

void Tween::BeginRun() {
    elapsed_ = 0.0;
    complete_ = false;
    // Only a flag already set is replaced, so waiters on an unfinished run stay attached when it
    // is restarted.
    if (completion_->IsDone()) completion_ = MakeCompletion();
}

void Tween::LoseChannels(std::uint32_t channels) {
    channels_ &= ~channels;
    if (channels_ == kChannelNone) killed_ = true;
}

bool Tween::Step(TweenSystem& system, double dt) {
    if (!IsAlive()) return false;
    if (paused_ || complete_) return true;
    double d = dt * timeScale_;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += d;
        if (delayElapsed_ < delay_) return true;
        // Time left over from the delay goes to the run: delay 0.5, 0.49 waited and a step of 0.02
        // leave 0.01.
        d = delayElapsed_ - delay_;
    }
    if (!begun_) {
        begun_ = true;
        OnBegin();
        system.OnTweenBegan(*this);
    }
    elapsed_ += d;
    const double length = RunDuration();
    // A zero-length run is done here at once, which also keeps the division below from dividing by
    // zero.
    const bool done = elapsed_ >= length - kEndTolerance;
    const double share = done ? 1.0 : elapsed_ / length;
    Apply(EaseValue(ease_, static_cast<float>(share)));
    if (!done) return true;
    elapsed_ = length;
    complete_ = true;
    completion_->SetDone();
    if (onComplete_) {
        std::function<void()> callback = onComplete_;
        callback();
    }
    // Asked again because the callback may have killed the tween.
    return !autoKill_ && IsAlive();
}

}  // namespace engine
