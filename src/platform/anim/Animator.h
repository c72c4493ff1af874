#pragma once
// The animation controller: named states, each playing a clip, entered by
// triggers. A state whose clip plays once can lead on to a next state when the
// clip ends (a door's "open" state on to "opened"...), and listeners hear of
// every clip that ends.
//
// SetTrigger enters the state at once (from the start of its clip, even if it
// is the current state). States advance in the component's Update by the
// frame's game time; a disabled animator leaves the transforms alone and its
// state's time stands still.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Component.h"

namespace engine {

struct AnimatorState {
    std::string name;
    /// Played while in the state; none: the state leaves the pose as it is.
    std::shared_ptr<const AnimationClip> clip;
    /// Entered when the clip ends (clips that play once only); empty: stay.
    std::string next;
    /// Seconds of blending from the previous state's pose into this one.
    double fadeIn = 0.0;
    float speed = 1.0f;
};

class Animator : public Component {
public:
    /// Adds a state (replacing one of the same name). The first state added is
    /// the default state unless SetDefaultState names another.
    void AddState(AnimatorState state);
    bool HasState(std::string_view name) const;
    /// Entered when the animator starts, unless a trigger came first.
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
    const std::string& DefaultState() const { return defaultState_; }
    /// A trigger that enters a state of another name; a trigger named after a
    /// state enters that state without this.
    void AddTrigger(std::string trigger, std::string state);

    /// Enters the state the trigger names. An unknown trigger is logged and changes nothing.
    void SetTrigger(std::string_view trigger);
    /// Enters the named state directly. False (logged) for an unknown state.
    bool Play(std::string_view state);

    /// Name of the current state; empty before the first.
    const std::string& CurrentState() const { return current_; }
    bool IsInState(std::string_view name) const { return current_ == name; }
    /// Seconds since the current state was entered (times its speed).
    double StateTime() const;
    /// True while the current state's clip is still playing.
    bool IsPlaying() const { return player_.IsPlaying(); }

    /// `listener(state)` is called when the clip of `state` plays to its end,
    /// before any next state is entered. Returns an id for RemoveClipEndedListener.
    int AddClipEndedListener(std::function<void(const std::string& state)> listener);
    void RemoveClipEndedListener(int id);

    /// Moves the current state on by `seconds` of game time (called from Update).
    void Advance(double seconds);

    void Start() override;
    void Update() override;

private:
    const AnimatorState* Find(std::string_view name) const;
    void Enter(const AnimatorState& state);

    std::vector<AnimatorState> states_;
    std::vector<std::pair<std::string, std::string>> triggers_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    ClipPlayer player_;
    std::string defaultState_;
    std::string current_;
    int nextListener_ = 1;
};

}  // namespace engine
