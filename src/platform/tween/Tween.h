#pragma once
// One tween: a change of a value over time, driven by the TweenSystem once per
// frame after the routines, in game time (frozen at time scale 0) times the
// tween's own time scale. A tween belongs to a target object and dies with it
// (and with its owner component when one is given).

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Easing.h"

namespace engine {

class Component;
class GameObject;
class TweenSystem;

/// Settings shared by every kind of tween; fill the fields you need.
struct TweenParams {
    double duration = 1.0;         ///< seconds of game time (path tweens take theirs from the path options)
    double delay = 0.0;            ///< seconds of game time before the tween begins
    Ease ease = Ease::OutExpo;     ///< the library's default curve
    double timeScale = 1.0;        ///< the tween's own pace (multiplies game time)
    bool paused = false;           ///< created paused: Play() starts it
    bool autoKill = true;          ///< removed once complete; false keeps it for Restart / PlayPart
    std::function<void()> onComplete;  ///< called once per completed run, after the final value is set
    Component* owner = nullptr;    ///< when set, the tween also dies with this component
};

/// Properties of an object that tweens drive; a new tween takes the properties it
/// shares with an older running tween on the same object away from that tween.
enum TweenChannel : std::uint32_t {
    kChannelNone = 0,
    kChannelPositionX = 1u << 0,
    kChannelPositionY = 1u << 1,
    kChannelPositionZ = 1u << 2,
    kChannelRotation = 1u << 3,
    kChannelScale = 1u << 4,
    kChannelPosition = kChannelPositionX | kChannelPositionY | kChannelPositionZ,
};

class Tween {
public:
    Tween(GameObject& target, const TweenParams& params);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// The target object, or null once it has been destroyed.
    GameObject* Target() const { return target_.Get(); }
    /// Not killed, and its target (and owner) still exist.
    bool IsAlive() const;
    bool IsPaused() const { return paused_; }
    /// The current run has reached its end (a kept tween can be restarted).
    bool IsComplete() const { return complete_; }
    /// Alive, not paused and not complete.
    bool IsRunning() const { return IsAlive() && !paused_ && !complete_; }

    void Play() { paused_ = false; }
    void Pause() { paused_ = true; }
    /// Removes the tween: it stops where it is and never completes.
    void Kill() { killed_ = true; }
    /// Runs again from the start (the delay is not repeated) and plays.
    void Restart();

    double TimeScale() const { return timeScale_; }
    /// The tween's own pace; negative values count as 0.
    void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }
    Ease GetEase() const { return ease_; }

    /// Game seconds the current run lasts (at time scale 1).
    virtual double RunDuration() const { return duration_; }
    /// Seconds of the current run played so far (after the delay).
    double Elapsed() const { return elapsed_; }

    /// A flag set when the current run completes: `co_await WaitFor(tween->WaitForCompletion())`.
    /// A killed tween never sets it.
    Completion WaitForCompletion() const { return completion_; }

    /// The properties this tween still drives (see TweenChannel).
    std::uint32_t Channels() const { return channels_; }

protected:
    /// Called once, when the tween first begins after its delay: capture start values.
    virtual void OnBegin() {}
    /// Sets the value for eased progress `progress` of the current run (0 at the
    /// start, 1 at the end; the back and elastic curves overshoot).
    virtual void Apply(float progress) = 0;
    void SetChannels(std::uint32_t channels) { channels_ = channels; }
    void SetEase(Ease ease) { ease_ = ease; }
    /// Starts a new run of the given length (used by path tweens for their parts).
    void BeginRun();

private:
    friend class TweenSystem;
    /// Advances by `dt` game seconds; returns false when the tween is to be removed.
    bool Step(TweenSystem& system, double dt);
    bool HasBegun() const { return begun_; }
    /// Takes `channels` away (a newer tween drives them); a tween left with none dies.
    void LoseChannels(std::uint32_t channels);

    Ref<GameObject> target_;
    Ref<Component> owner_;
    bool hasOwner_ = false;
    double duration_;
    double delay_;
    double delayElapsed_ = 0.0;
    double elapsed_ = 0.0;
    double timeScale_;
    Ease ease_;
    bool paused_;
    bool autoKill_;
    bool killed_ = false;
    bool begun_ = false;
    bool complete_ = false;
    std::uint32_t channels_ = kChannelNone;
    std::function<void()> onComplete_;
    Completion completion_;
};

}  // namespace engine
