#pragma once
// A keyframed animation of transforms: tracks of position, rotation (Euler
// degrees, so a key of 360 spins a full turn) or scale keys for the animated
// object itself or for a child found by its name path, plus timed events.
// Clips are built by code or scene data and shared by the players that use them.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Operations.h"

namespace engine {

/// What happens when a clip's playing time passes its length.
enum class WrapMode {
    Once,          ///< plays to the end, holds the last pose and stops
    Loop,          ///< starts over
    PingPong,      ///< plays back and forth
    ClampForever,  ///< holds the last pose and counts as playing
};

/// How values between two keys are found.
enum class Interpolation {
    Linear,
    Step,       ///< holds each key's value until the next key
    EaseInOut,  ///< smooth start and stop at every key (smoothstep)
};

enum class TrackProperty { Position, Rotation, Scale };

/// A key: time in seconds from the clip's start, and a value (local position,
/// local Euler angles in degrees, or local scale).
struct Keyframe {
    double time = 0.0;
    Vec3 value{0.0f};
};

/// The keys of one property of one object.
struct AnimationTrack {
    std::string path;  ///< "" for the animated object, else a child path ("Door/Left")
    TrackProperty property = TrackProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  ///< sorted by time

    /// The value at clip time `t` (clamped to the first and last keys).
    Vec3 Evaluate(double t) const;
};

/// A named operation sent (GameObject::SendMessage) to the animated object when
/// the playing time passes `time`.
struct AnimationEvent {
    double time = 0.0;
    std::string operation;
    OpArg argument;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once);

    const std::string& Name() const { return name_; }
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode wrap) { wrap_ = wrap; }

    /// Adds a track (keys are sorted by time). Returns the clip for chaining.
    AnimationClip& AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& AddEvent(double time, std::string operation, OpArg argument = {});
    /// Sets the length; by default it is the time of the latest key.
    void SetLength(double seconds) { length_ = seconds; }

    /// Seconds; never negative.
    double Length() const;
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& Events() const { return events_; }

    /// Clip time for `playTime` seconds of playing, following the wrap mode.
    double ClipTime(double playTime) const;
    /// True when a clip of this wrap mode has finished after `playTime` seconds.
    bool IsFinished(double playTime) const;

private:
    std::string name_;
    WrapMode wrap_;
    double length_ = -1.0;  ///< < 0: taken from the keys
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
