#pragma once
// The frame clock: handed the real time of each frame, it yields the game's
// deltas and the number of fixed steps to run. Time is an input, so a run with
// fixed frame times is repeatable to the bit.

#include <cstdint>

namespace engine {

class FrameClock {
public:
    static constexpr double kFixedDeltaTime = 0.02;     ///< seconds of game time per fixed step
    static constexpr double kMaximumDeltaTime = 0.25;   ///< longest frame the game advances by
    static constexpr double kHeadlessFrameTime = 1.0 / 60.0;

    /// Starts a frame that took `realSeconds` of real time; returns the number of
    /// fixed steps the frame must run.
    int BeginFrame(double realSeconds);

    /// Global time scale: 0 freezes game time (and the fixed steps), 1 is normal.
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }

    /// Game seconds this frame advanced by (clamped real time × scale); during a
    /// fixed step, the fixed step's length.
    double DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    /// Real seconds this frame took, unclamped and unscaled.
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// A smoothed DeltaTime (exponential average), for display-rate effects.
    double SmoothDeltaTime() const { return smoothDeltaTime_; }
    /// Game seconds since start (scaled; stands still at scale 0).
    double Time() const { return time_; }
    /// Real seconds since start.
    double UnscaledTime() const { return unscaledTime_; }
    /// Game time of the current fixed step (advances by kFixedDeltaTime per step).
    double FixedTime() const { return fixedTime_; }
    std::uint64_t FrameCount() const { return frameCount_; }
    std::uint64_t FixedStepCount() const { return fixedStepCount_; }

    /// Bracket each fixed step: inside, DeltaTime() is the fixed step.
    void EnterFixedStep();
    void LeaveFixedStep() { inFixedStep_ = false; }
    bool InFixedStep() const { return inFixedStep_; }

private:
    double timeScale_ = 1.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double smoothDeltaTime_ = kHeadlessFrameTime;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
