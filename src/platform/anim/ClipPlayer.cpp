/*
 * Blends several clips into one pose by keeping a playing state per clip and a channel per
 * animated property of a bone. Play, CrossFade and Stop only change states; transforms are written
 * by Sample, which gathers weighted track values in the channels and then writes each channel
 * once. Advance moves times and weights, samples, retires clips that ended or faded out, and sends
 * events last. CrossFade has no root at hand, so it sets basePending_, and the next pose written
 * records the base pose first.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {

/// Most times one event can fire within a single step (a very short looping clip).
constexpr int kMaxRepeatsPerStep = 64;

/// True when the playing time moving from `from` to `to` passes `at`; an event
/// at the very start fires on the first step.
bool Passes(double at, double from, double to) { return (from < at || (from == 0.0 && at == 0.0)) && at <= to; }

// For a rotation this returns the scale, which Write ignores because it uses the base quaternion
// instead.
Vec3 Current(const Transform& t, TrackProperty p) {
    return p == TrackProperty::Position ? t.LocalPosition() : t.LocalScale();
}

/// Writes a blend of `weight` (`sum` of values or `rotation`) onto `t`;
/// `baseValue` / `baseRotation` fill the weight missing below 1.
void Write(Transform& t, TrackProperty property, const Vec3& sum, const Quat& rotation, float weight,
           const Vec3& baseValue, const Quat& baseRotation) {
    // Weights below 1 are topped up from the base, and sums above 1 are divided back. With weight
    // 0.25, a clip value of 10 and a base of 2, the result is 2.5 + 2 * 0.75 = 4.
    const float rest = std::max(0.0f, 1.0f - weight);
    const float total = std::max(weight, 1.0f);
    if (property == TrackProperty::Rotation) {
        Quat q = rotation;
        if (rest > 0.0f) {
            Quat base = baseRotation;
            // A quaternion and its negative are the same rotation; matching signs keeps the two
            // from cancelling when added.
            if (glm::dot(q, base) < 0.0f) base = -base;
            q += base * rest;
        }
        const float len = glm::length(q);
        // Nearly opposite rotations can sum to almost nothing, which cannot be normalised; the
        // bone then keeps its rotation.
        if (len > 1e-6f) t.SetLocalRotation(q / len);
        return;
    }
    const Vec3 value = (sum + baseValue * rest) / total;
    if (property == TrackProperty::Position) {
        t.SetLocalPosition(value);
    } else {
        t.SetLocalScale(value);
    }
}

}  // namespace

void ClipPlayer::Add(std::shared_ptr<const AnimationClip> clip, std::string key) {
    if (clip == nullptr) return;
    if (key.empty()) key = clip->Name();
    bound_ = false;  // the new clip's tracks need channels
    if (State* s = Find(key)) {
        // Only the clip is swapped: time, weight, speed and the playing flag carry over, so a
        // playing state goes on with the new clip.
        s->clip = std::move(clip);
        return;
    }
    State s;
    s.key = std::move(key);
    s.clip = std::move(clip);
    states_.push_back(std::move(s));
}

const AnimationClip* ClipPlayer::Clip(std::string_view key) const {
    const State* s = Find(key);
    return s != nullptr ? s->clip.get() : nullptr;
}

bool ClipPlayer::Play(std::string_view key, bool restart) {
    State* target = Find(key);
    if (target == nullptr) return false;
    for (State& s : states_) {
        if (&s == target) continue;
        s.playing = false;
        s.weight = 0.0f;
    }
    // A clip that ran to its end keeps its last time, so starting it again needs this reset.
    if (!target->playing || restart) target->time = 0.0;
    target->playing = true;
    target->weight = target->targetWeight = 1.0f;
    target->fadeRate = 0.0f;
    return true;
}

bool ClipPlayer::CrossFade(std::string_view key, double seconds, bool restart) {
    if (seconds <= 0.0) return Play(key, restart);
    State* target = Find(key);
    if (target == nullptr) return false;
    const auto duration = static_cast<float>(seconds);
    for (State& s : states_) {
        if (&s == target || !s.playing) continue;
        s.targetWeight = 0.0f;
        // The rate comes from the present weight, so clips caught in the middle of a fade all
        // reach 0 together. A weight of 0.6 faded over 0.3 seconds falls by 2 per second.
        s.fadeRate = s.weight / duration;
    }
    if (!target->playing) {
        target->weight = 0.0f;
        target->time = 0.0;
    } else if (restart) {
        target->time = 0.0;
    }
    target->playing = true;
    target->targetWeight = 1.0f;
    target->fadeRate = (1.0f - target->weight) / duration;
    basePending_ = true;
    return true;
}

void ClipPlayer::Stop() {
    for (State& s : states_) {
        s.playing = false;
        s.weight = 0.0f;
        s.time = 0.0;
    }
}

void ClipPlayer::Stop(std::string_view key) {
    if (State* s = Find(key)) {
        s->playing = false;
        s->weight = 0.0f;
        s->time = 0.0;
    }
}

bool ClipPlayer::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

bool ClipPlayer::IsPlaying(std::string_view key) const {
    const State* s = Find(key);
    return s != nullptr && s->playing;
}

double ClipPlayer::Time(std::string_view key) const {
    const State* s = Find(key);
    return s != nullptr ? s->time : 0.0;
}

void ClipPlayer::SetTime(std::string_view key, double seconds) {
    // Events between the old and the new time are not sent, since Advance collects them only over
    // its own steps.
    if (State* s = Find(key)) s->time = std::max(0.0, seconds);
}

float ClipPlayer::Weight(std::string_view key) const {
    const State* s = Find(key);
    return s != nullptr && s->playing ? s->weight : 0.0f;
}

void ClipPlayer::SetSpeed(std::string_view key, float speed) {
    // A negative speed would run time backwards, while event collection expects each step to go
    // from an earlier to a later time.
    if (State* s = Find(key)) s->speed = std::isfinite(speed) ? std::max(0.0f, speed) : 1.0f;
}

std::vector<std::string> ClipPlayer::Advance(GameObject& root, double seconds, bool writePose) {
    std::vector<std::string> finished;
    std::vector<AnimationEvent> events;  // allocates only when an event passes
    const double dt = std::max(0.0, seconds);
    if (basePending_ && writePose) TakeBasePose(root);
    for (State& s : states_) {
        if (!s.playing) continue;
        const double from = s.time;
        // Speed scales the clip's time only; fades below run on the unscaled step.
        s.time += dt * s.speed;
        CollectEvents(s, from, s.time, events);
        if (s.fadeRate > 0.0f) {
            const float step = s.fadeRate * static_cast<float>(dt);
            // Clamping lands exactly on the target, which is why the equality test below can end
            // the fade.
            s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                                 : std::max(s.targetWeight, s.weight - step);
            if (s.weight == s.targetWeight) s.fadeRate = 0.0f;
        }
    }
    // The pose is written before ended clips are stopped, because Sample skips stopped clips and
    // the last pose would be lost.
    if (writePose) Sample(root);
    for (State& s : states_) {
        if (!s.playing) continue;
        const bool fadedOut = s.targetWeight == 0.0f && s.weight <= 0.0f;
        const bool ended = s.clip->IsFinished(s.time);
        if (fadedOut || ended) {
            s.playing = false;
            s.weight = 0.0f;
            if (ended) finished.push_back(s.key);
        }
    }
    // Events are copies sent after the loops over the states, so a handler may play or add clips
    // without disturbing them. They also go out before the caller learns which clips ended.
    for (const AnimationEvent& e : events) root.SendMessage(e.operation, e.argument);
    return finished;
}

void ClipPlayer::Bind(GameObject& root) {
    if (bound_ && boundRoot_ == &root) return;
    // Channels keep their bones and bases across a rebind (a clip added while
    // others fade); only the channels of new tracks are made.
    if (boundRoot_ != &root) channels_.clear();
    boundRoot_ = &root;
    bound_ = true;
    // Tracks refer to channels by index because channels_ may reallocate as it grows. The table is
    // rebuilt whole, as a replaced clip can have different tracks.
    channelOf_.assign(states_.size(), {});
    for (size_t i = 0; i < states_.size(); ++i) {
        const std::vector<AnimationTrack>& tracks = states_[i].clip->Tracks();
        channelOf_[i].assign(tracks.size(), -1);
        for (size_t k = 0; k < tracks.size(); ++k) {
            const AnimationTrack& track = tracks[k];
            if (track.keys.empty()) continue;
            // Clips that animate the same property at the same path share a channel, and this is
            // where their values meet and blend.
            auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) {
                return c.property == track.property && c.path == track.path;
            });
            if (it == channels_.end()) {
                Channel c;
                c.path = track.path;
                c.property = track.property;
                it = channels_.insert(channels_.end(), std::move(c));
            }
            channelOf_[i][k] = static_cast<int>(it - channels_.begin());
        }
    }
}

Transform* ClipPlayer::Bone(GameObject& root, Channel& c) {
    if (GameObject* bone = c.bone.Get()) return &bone->GetTransform();
    Transform* t = c.path.empty() ? &root.GetTransform() : root.GetTransform().Find(c.path);
    if (t == nullptr) {
        // The insert succeeds only the first time, so a missing path is logged once although it is
        // looked up on each call.
        if (warnedPaths_.insert(c.path).second) {
            LogWarning("animation on '" + root.Name() + "': no child '" + c.path + "'");
        }
        return nullptr;
    }
    c.bone.Reset(&t->GetGameObject());
    return t;
}

void ClipPlayer::Sample(GameObject& root) {
    Bind(root);
    if (basePending_) TakeBasePose(root);
    for (Channel& c : channels_) {
        c.sum = Vec3(0.0f);
        // The sum starts from all zeros; an identity quaternion would add a rotation of its own to
        // the blend.
        c.rotation = Quat(0.0f, 0.0f, 0.0f, 0.0f);
        c.weight = 0.0f;
    }
    for (size_t i = 0; i < states_.size(); ++i) {
        const State& s = states_[i];
        if (!s.playing || s.weight <= 0.0f) continue;
        const double t = s.clip->ClipTime(s.time);
        const std::vector<AnimationTrack>& tracks = s.clip->Tracks();
        for (size_t k = 0; k < tracks.size(); ++k) {
            const int index = channelOf_[i][k];
            if (index < 0) continue;
            Channel& c = channels_[static_cast<size_t>(index)];
            // Skipping a missing bone leaves its channel at weight 0, so the writing loop below
            // passes over it and can dereference Bone's result.
            if (Bone(root, c) == nullptr) continue;
            const AnimationTrack& track = tracks[k];
            const Vec3 value = track.Evaluate(t);
            if (track.property == TrackProperty::Rotation) {
                Quat q = QuatFromEulerDegrees(value);
                if (c.weight > 0.0f && glm::dot(c.rotation, q) < 0.0f) q = -q;
                c.rotation += q * s.weight;
            } else {
                c.sum += value * s.weight;
            }
            c.weight += s.weight;
        }
    }
    for (Channel& c : channels_) {
        if (c.weight <= 0.0f) continue;
        Transform& t = *Bone(root, c);
        // The recorded base keeps a partial blend steady. At weight 0.5, with a base of 0 and a
        // clip value of 10, each frame gives 5; filling from the live transform would creep
        // through 5, 7.5 and 8.75. Channels without a base, such as those of a clip added after
        // the fade began, do fill from the live transform.
        if (c.weight < 1.0f && c.hasBase) {
            Write(t, c.property, c.sum, c.rotation, c.weight, c.baseValue, c.baseRotation);
        } else {
            Write(t, c.property, c.sum, c.rotation, c.weight, Current(t, c.property), t.LocalRotation());
        }
    }
}

void ClipPlayer::TakeBasePose(GameObject& root) {
    Bind(root);
    // A fade started during another one records the half-blended pose as its new base, so the
    // motion continues from what is on screen.
    basePending_ = false;
    for (Channel& c : channels_) {
        const Transform* t = Bone(root, c);
        c.hasBase = t != nullptr;
        if (t == nullptr) continue;
        c.baseValue = Current(*t, c.property);
        c.baseRotation = t->LocalRotation();
    }
}

ClipPlayer::State* ClipPlayer::Find(std::string_view key) {
    for (State& s : states_) {
        if (s.key == key) return &s;
    }
    return nullptr;
}

const ClipPlayer::State* ClipPlayer::Find(std::string_view key) const {
    for (const State& s : states_) {
        if (s.key == key) return &s;
    }
    return nullptr;
}

void ClipPlayer::CollectEvents(const State& s, double from, double to, std::vector<AnimationEvent>& out) {
    const AnimationClip& clip = *s.clip;
    const double length = clip.Length();
    for (const AnimationEvent& e : clip.Events()) {
        // A length set shorter than the keys silences events beyond it.
        if (e.time > length) continue;
        switch (clip.Wrap()) {
            case WrapMode::Once:
            case WrapMode::ClampForever:
                // A step covers times after `from` up to and including `to`, so an event exactly
                // on the border of two steps fires in the first one only.
                if (Passes(e.time, from, to)) out.push_back(e);
                break;
            case WrapMode::Loop:
            case WrapMode::PingPong: {
                if (length <= 0.0) break;
                // Within each period the event falls at e (and, ping-ponging, on the way back).
                const bool pingPong = clip.Wrap() == WrapMode::PingPong;
                const double period = pingPong ? 2.0 * length : length;
                double offsets[2] = {e.time, 2.0 * length - e.time};
                // For a length of 2, an event at 0.5 recurs every 4 seconds at 0.5 and 3.5. At
                // either end of the clip the way back meets the same moment, so a second offset
                // would fire it twice.
                const int count = pingPong && e.time > 0.0 && e.time < length ? 2 : 1;
                // The search starts a period early as a margin. With a period of 2 and a step from
                // 5 to 5.5, k starts at 1; an event at 1.25 gives 3.25, which is too early, then
                // 5.25, which fires, and k = 3 ends the loop.
                const double firstPeriod = std::max(0.0, std::floor(from / period) - 1.0);
                int fired = 0;
                for (double k = firstPeriod; k * period <= to && fired < kMaxRepeatsPerStep; k += 1.0) {
                    for (int i = 0; i < count; ++i) {
                        if (Passes(k * period + offsets[i], from, to) && fired < kMaxRepeatsPerStep) {
                            out.push_back(e);
                            ++fired;
                        }
                    }
                }
                break;
            }
        }
    }
}

}  // namespace engine
