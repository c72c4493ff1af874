/*
 * Turns playing time into a pose value in two steps: ClipTime folds the time into the clip's
 * length by the wrap mode, and a track's Evaluate blends the keys around that time. Evaluate
 * relies on sorted keys, which AddTrack provides.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 AnimationTrack::Evaluate(double t) const {
    if (keys.empty()) return Vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key later than t; the one before it is at or before t.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](double time, const Keyframe& k) { return time < k.time; });
    const Keyframe& b = *next;
    // The two clamps above leave t strictly between the first and last key, so `next` is neither
    // begin nor end.
    const Keyframe& a = *(next - 1);
    const double span = b.time - a.time;
    double u = span > 0.0 ? (t - a.time) / span : 1.0;
    switch (interpolation) {
        case Interpolation::Step: return a.value;
        // Smoothstep: u = 0.25 becomes 0.0625 * 2.5 = 0.15625, and 0.5 stays 0.5.
        case Interpolation::EaseInOut: u = u * u * (3.0 - 2.0 * u); break;
        case Interpolation::Linear: break;
    }
    return a.value + (b.value - a.value) * static_cast<float>(u);
}

AnimationClip::AnimationClip(std::string name, WrapMode wrap) : name_(std::move(name)), wrap_(wrap) {}

AnimationClip& AnimationClip::AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys,
                                       Interpolation interpolation) {
    // Stable, so keys of equal time keep their given order; two such keys between others make the
    // value jump there from the first to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks_.push_back(AnimationTrack{std::move(path), property, interpolation, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(double time, std::string operation, OpArg argument) {
    events_.push_back(AnimationEvent{std::max(0.0, time), std::move(operation), std::move(argument)});
    return *this;
}

double AnimationClip::Length() const {
    if (length_ >= 0.0) return length_;
    double last = 0.0;
    for (const AnimationTrack& t : tracks_) {
        if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
    }
    return last;
}

double AnimationClip::ClipTime(double playTime) const {
    const double length = Length();
    // A zero length must return here, because fmod by zero gives NaN.
    if (playTime <= 0.0 || length <= 0.0) return 0.0;
    switch (wrap_) {
        case WrapMode::Loop: return std::fmod(playTime, length);
        case WrapMode::PingPong: {
            // With length 2, a playTime of 3 gives t = 3, past the turn, so the clip time is 4 - 3
            // = 1.
            const double t = std::fmod(playTime, 2.0 * length);
            return t <= length ? t : 2.0 * length - t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: return std::min(playTime, length);
    }
    return 0.0;
}

bool AnimationClip::IsFinished(double playTime) const { return wrap_ == WrapMode::Once && playTime >= Length(); }

}  // namespace engine
