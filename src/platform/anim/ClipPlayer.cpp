/*
 * Keeps a list of keyed clip states and turns those that play into one pose per step. Play,
 * CrossFade and Stop only change times, weights and rates; transforms are written when Advance or
 * Sample runs. Advance moves times and weights, has Sample blend and write the pose, retires clips
 * that ended or faded out, and sends events last. A fade also asks for a base pose, which must be
 * read from the transforms before the next blend overwrites them.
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

/// One property of one transform, blended from every clip that animates it.
struct Channel {
    Transform* target;
    // Borrowed from the first track that opened the channel; the clip held in the player's states
    // keeps it valid during Sample.
    const std::string* path;
    TrackProperty property;
    Vec3 sum{0.0f};
    // All zeros rather than the identity, because this is a running sum and an identity start
    // would pull every blend towards no rotation.
    Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float weight = 0.0f;
};

// For a rotation this returns the scale, which goes unused because Write then takes the quaternion
// instead.
Vec3 Current(const Transform& t, TrackProperty p) {
    return p == TrackProperty::Position ? t.LocalPosition() : t.LocalScale();
}

/// Writes the blend; `baseValue` / `baseRotation` fill the weight missing below 1.
void Write(Channel& c, const Vec3& baseValue, const Quat& baseRotation) {
    Transform& t = *c.target;
    // A weight of 0.25 takes 0.75 of the base and divides by 1; a weight of 1.5 takes none of it
    // and divides by 1.5, so the result stays an average.
    const float rest = std::max(0.0f, 1.0f - c.weight);
    const float total = std::max(c.weight, 1.0f);
    if (c.property == TrackProperty::Rotation) {
        Quat q = c.rotation;
        if (rest > 0.0f) {
            Quat base = baseRotation;
            // A quaternion and its negative are the same rotation; flipping to the nearer sign
            // keeps the two from cancelling in the sum.
            if (glm::dot(q, base) < 0.0f) base = -base;
            q += base * rest;
        }
        const float len = glm::length(q);
        // Normalising also makes up for weights above 1. When the sum nearly cancels out there is
        // no direction to normalise, and the transform keeps its rotation.
        if (len > 1e-6f) t.SetLocalRotation(q / len);
        return;
    }
    const Vec3 value = (c.sum + baseValue * rest) / total;
    if (c.property == TrackProperty::Position) {
        t.SetLocalPosition(value);
    } else {
        t.SetLocalScale(value);
    }
}

}  // namespace

void ClipPlayer::Add(std::shared_ptr<const AnimationClip> clip, std::string key) {
    if (clip == nullptr) return;
    if (key.empty()) key = clip->Name();
    if (State* s = Find(key)) {
        // Only the clip changes: time, weight, speed and playing state carry over, so a clip
        // replaced while playing goes on from the same time.
        s->clip = std::move(clip);
        return;
    }
    State s;
    s.key = std::move(key);
    s.clip = std::move(clip);
    // May move the stored states, so a State pointer from Find must not be kept across Add.
    states_.push_back(std::move(s));
}

const AnimationClip* ClipPlayer::Clip(std::string_view key) const {
    const State* s = Find(key);
    return s != nullptr ? s->clip.get() : nullptr;
}

bool ClipPlayer::Play(std::string_view key, bool restart) {
    State* target = Find(key);
    // Checked before anything changes, so an unknown key leaves the current clips playing.
    if (target == nullptr) return false;
    for (State& s : states_) {
        if (&s == target) continue;
        s.playing = false;
        s.weight = 0.0f;
    }
    if (!target->playing || restart) target->time = 0.0;
    target->playing = true;
    // The target and rate are reset too, since an earlier CrossFade may have left this clip
    // heading for 0.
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
        // The rate comes from the current weight, so all outgoing clips reach 0 together: 0.6 over
        // 0.3 seconds falls by 2 per second.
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
    // A clip caught partway through a fade continues from its present weight, so reversing a fade
    // causes no jump.
    target->fadeRate = (1.0f - target->weight) / duration;
    // There is no object at hand here, so the base pose is read at the start of the next Advance
    // or Sample.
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
    // Matters only for a playing clip, as Play and CrossFade start a stopped one at 0. Events in
    // the skipped stretch are not sent.
    if (State* s = Find(key)) s->time = std::max(0.0, seconds);
}

float ClipPlayer::Weight(std::string_view key) const {
    const State* s = Find(key);
    return s != nullptr && s->playing ? s->weight : 0.0f;
}

void ClipPlayer::SetSpeed(std::string_view key, float speed) {
    // A speed of 0 freezes the clip's time but leaves it playing, and its fades still run.
    if (State* s = Find(key)) s->speed = std::isfinite(speed) ? std::max(0.0f, speed) : 1.0f;
}

std::vector<std::string> ClipPlayer::Advance(GameObject& root, double seconds) {
    std::vector<std::string> finished;
    std::vector<AnimationEvent> events;
    const double dt = std::max(0.0, seconds);
    if (basePending_) TakeBasePose(root);
    for (State& s : states_) {
        if (!s.playing) continue;
        const double from = s.time;
        // This time is not wrapped, so it keeps growing for a looping clip; ClipTime maps it into
        // the clip when sampling.
        s.time += dt * s.speed;
        CollectEvents(s, from, s.time, events);
        if (s.fadeRate > 0.0f) {
            // Fades use the step itself, not the clip's speed, so a slowed clip still fades in the
            // requested time.
            const float step = s.fadeRate * static_cast<float>(dt);
            // Clamping lands exactly on the target, which the equality test below relies on.
            s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                                 : std::max(s.targetWeight, s.weight - step);
            if (s.weight == s.targetWeight) s.fadeRate = 0.0f;
        }
    }
    // Must come before clips are retired, or a clip ending in this step would never write its last
    // pose.
    Sample(root);
    for (State& s : states_) {
        if (!s.playing) continue;
        // Also retires a clip whose fade-out began at weight 0 and so has a rate of 0. Fading out
        // alone does not report the key as finished.
        const bool fadedOut = s.targetWeight == 0.0f && s.weight <= 0.0f;
        const bool ended = s.clip->IsFinished(s.time);
        if (fadedOut || ended) {
            s.playing = false;
            s.weight = 0.0f;
            if (ended) finished.push_back(s.key);
        }
    }
    // Sent from copies once the loops over the states are done, so a handler may call Play or Add
    // on this player.
    for (const AnimationEvent& e : events) root.SendMessage(e.operation, e.argument);
    return finished;
}

void ClipPlayer::Sample(GameObject& root) {
    if (basePending_) TakeBasePose(root);
    std::vector<Channel> channels;
    for (const State& s : states_) {
        if (!s.playing || s.weight <= 0.0f) continue;
        const double t = s.clip->ClipTime(s.time);
        for (const AnimationTrack& track : s.clip->Tracks()) {
            if (track.keys.empty()) continue;
            Transform* target = Resolve(root, track.path);
            if (target == nullptr) continue;
            // Tracks from different clips meet in one channel when they drive the same property of
            // the same transform.
            auto it = std::find_if(channels.begin(), channels.end(), [&](const Channel& c) {
                return c.target == target && c.property == track.property;
            });
            if (it == channels.end()) {
                it = channels.insert(channels.end(), Channel{target, &track.path, track.property});
            }
            const Vec3 value = track.Evaluate(t);
            if (track.property == TrackProperty::Rotation) {
                Quat q = QuatFromEulerDegrees(value);
                if (it->weight > 0.0f && glm::dot(it->rotation, q) < 0.0f) q = -q;
                it->rotation += q * s.weight;
            } else {
                it->sum += value * s.weight;
            }
            it->weight += s.weight;
        }
    }
    for (Channel& c : channels) {
        // The base matters only below full weight. Without a recorded one, the transform's present
        // value fills the gap.
        const BaseValue* base = c.weight < 1.0f ? Base(*c.path, c.property) : nullptr;
        if (base != nullptr) {
            Write(c, base->value, base->rotation);
        } else {
            Write(c, Current(*c.target, c.property), c.target->LocalRotation());
        }
    }
}

// Records each property that any added clip animates, playing or not. A fade begun during another
// one records the half-blended pose.
void ClipPlayer::TakeBasePose(GameObject& root) {
    basePending_ = false;
    base_.clear();
    for (const State& s : states_) {
        for (const AnimationTrack& track : s.clip->Tracks()) {
            if (Base(track.path, track.property) != nullptr) continue;
            Transform* t = Resolve(root, track.path);
            if (t == nullptr) continue;
            base_.push_back(BaseValue{track.path, track.property, Current(*t, track.property), t->LocalRotation()});
        }
    }
}

const ClipPlayer::BaseValue* ClipPlayer::Base(const std::string& path, TrackProperty property) const {
    for (const BaseValue& b : base_) {
        if (b.path == path && b.property == property) return &b;
    }
    return nullptr;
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

Transform* ClipPlayer::Resolve(GameObject& root, const std::string& path) {
    if (path.empty()) return &root.GetTransform();
    Transform* t = root.GetTransform().Find(path);
    // The insert succeeds only the first time, so a missing child is logged once per path and not
    // on every frame.
    if (t == nullptr && warnedPaths_.insert(path).second) {
        LogWarning("animation on '" + root.Name() + "': no child '" + path + "'");
    }
    return t;
}

// Works on unwrapped times, with `from` excluded and `to` included, so consecutive steps do not
// both send an event on their shared boundary. Events come out in the clip's order, not sorted by
// time.
void ClipPlayer::CollectEvents(const State& s, double from, double to, std::vector<AnimationEvent>& out) {
    const AnimationClip& clip = *s.clip;
    const double length = clip.Length();
    for (const AnimationEvent& e : clip.Events()) {
        if (e.time > length) continue;
        switch (clip.Wrap()) {
            case WrapMode::Once:
            case WrapMode::ClampForever:
                if (Passes(e.time, from, to)) out.push_back(e);
                break;
            case WrapMode::Loop:
            case WrapMode::PingPong: {
                if (length <= 0.0) break;
                // Within each period the event falls at e (and, ping-ponging, on the way back).
                const bool pingPong = clip.Wrap() == WrapMode::PingPong;
                const double period = pingPong ? 2.0 * length : length;
                double offsets[2] = {e.time, 2.0 * length - e.time};
                // With length 1, an event at 0.3 falls at 0.3 and 1.7 of each period of 2. At
                // either end the way out and the way back meet in one instant, so a second offset
                // would send it twice.
                const int count = pingPong && e.time > 0.0 && e.time < length ? 2 : 1;
                // Starts near `from` instead of at 0, so a long-running loop costs no more. For a
                // loop of 0.8 with an event at 0.5, a step from 1.2 to 1.4 starts at period 0,
                // fires at 1.3 in period 1 and stops before period 2 at 1.6.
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
