#include "platform/core/FrameClock.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are sums of decimal fractions; without a little slack a frame of
// exactly one step (0.02 s) could come out a hair short and run no step.
constexpr double kStepEpsilon = 1e-9;
}  // namespace

int FrameClock::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount_;
    unscaledDeltaTime_ = realSeconds;
    unscaledTime_ += realSeconds;
    const double clamped = std::min(realSeconds, kMaximumDeltaTime);
    deltaTime_ = clamped * timeScale_;
    time_ += deltaTime_;
    smoothDeltaTime_ += (deltaTime_ - smoothDeltaTime_) * 0.2;

    accumulator_ += deltaTime_;
    int steps = 0;
    while (accumulator_ + kStepEpsilon >= kFixedDeltaTime) {
        accumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

void FrameClock::EnterFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += kFixedDeltaTime;
    ++fixedStepCount_;
}

}  // namespace engine
