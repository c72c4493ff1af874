#pragma once
// The clip player component: holds clips by name and plays them onto its object
// and the object's children, at once or blending over a time.
//
// Clips advance in the component's Update by the frame's game time (scaled by
// the time scale, so a paused game holds its poses). Play writes the first pose
// at once; a disabled component leaves the transforms alone.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Component.h"

namespace engine {

class Animation : public Component {
public:
    /// Adds a clip under its own name (replacing one of that name).
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    const AnimationClip* GetClip(std::string_view name) const { return player_.Clip(name); }

    /// The clip that Play() plays, and that plays by itself at start when PlayAutomatically.
    void SetDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    const std::string& DefaultClip() const { return defaultClip_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }
    bool PlayAutomatically() const { return playAutomatically_; }

    /// Plays the default clip. False when there is none.
    bool Play();
    /// Plays the named clip at once, stopping the others; a clip that already
    /// plays goes on without a jump. False (logged) for an unknown name.
    bool Play(std::string_view name);
    /// Blends to the named clip over `seconds`, fading the others out.
    bool CrossFade(std::string_view name, double seconds = 0.3);
    /// Restarts the named clip from its beginning (if it plays).
    void Rewind(std::string_view name) { player_.SetTime(name, 0.0); }
    void Stop() { player_.Stop(); }
    void Stop(std::string_view name) { player_.Stop(name); }

    bool IsPlaying() const { return player_.IsPlaying(); }
    bool IsPlaying(std::string_view name) const { return player_.IsPlaying(name); }
    double Time(std::string_view name) const { return player_.Time(name); }
    float Weight(std::string_view name) const { return player_.Weight(name); }
    void SetSpeed(std::string_view name, float speed) { player_.SetSpeed(name, speed); }

    /// `listener(name)` is called when a clip that plays once reaches its end.
    /// Returns an id for RemoveClipEndedListener.
    int AddClipEndedListener(std::function<void(const std::string& clip)> listener);
    void RemoveClipEndedListener(int id);

    /// A figure that cannot be seen (riding inside a closed car) need not be
    /// posed: while culled its clips run on as ever (times, fades, events, ends)
    /// but no pose is written; once it is no longer culled the pose is written at once.
    void SetCulled(bool culled);
    bool Culled() const { return culled_; }

    /// Moves the clips on by `seconds` of game time and writes the pose unless
    /// culled (called from Update).
    void Advance(double seconds);

    void Start() override;
    void Update() override;

private:
    void Warn(std::string_view name) const;

    ClipPlayer player_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    int nextListener_ = 1;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    bool culled_ = false;
};

}  // namespace engine
