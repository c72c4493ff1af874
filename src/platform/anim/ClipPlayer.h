#pragma once
// Plays animation clips onto an object and its children: any number of clips at
// once with weights, fading in and out, blended into one pose. Used by the
// Animation and Animator components; holds no engine state itself.
//
// Blending: the weighted sum of every playing clip's value per animated property
// (rotations as quaternions). When the weights add up to less than 1 (a clip
// fading in while nothing else pulls), the rest is the pose the property had
// when the fade began.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {

class GameObject;
class Transform;

class ClipPlayer {
public:
    /// Adds a clip under `key` (its own name when empty); a clip with the same key is replaced.
    void Add(std::shared_ptr<const AnimationClip> clip, std::string key = {});
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const AnimationClip* Clip(std::string_view key) const;

    /// Plays `key` at full weight at once and stops every other clip. A clip that
    /// already plays goes on from where it is unless `restart`; a stopped one
    /// starts from its beginning. False for an unknown key.
    bool Play(std::string_view key, bool restart = false);
    /// Fades `key` in and every other playing clip out over `seconds` (at once
    /// when `seconds` ≤ 0). A clip that already plays keeps its time unless `restart`.
    bool CrossFade(std::string_view key, double seconds, bool restart = false);
    void Stop();
    void Stop(std::string_view key);

    bool IsPlaying() const;
    bool IsPlaying(std::string_view key) const;
    /// Seconds the clip has played (before wrapping); 0 when unknown.
    double Time(std::string_view key) const;
    void SetTime(std::string_view key, double seconds);
    /// Current blend weight in [0, 1]; 0 when stopped or unknown.
    float Weight(std::string_view key) const;
    /// Playing speed of the clip (1: as keyed; negative values are taken as 0).
    void SetSpeed(std::string_view key, float speed);

    /// Moves every playing clip on by `seconds`, fades weights, writes the blended
    /// pose onto `root` and its children and then sends the events passed. Clips
    /// that played to their end (WrapMode::Once) leave their last pose and stop;
    /// their keys are returned.
    std::vector<std::string> Advance(GameObject& root, double seconds);
    /// Writes the pose of the playing clips at their current times.
    void Sample(GameObject& root);

private:
    struct State {
        std::string key;
        std::shared_ptr<const AnimationClip> clip;
        double time = 0.0;
        float weight = 0.0f;
        float targetWeight = 0.0f;
        float fadeRate = 0.0f;  ///< weight per second towards the target
        float speed = 1.0f;
        bool playing = false;
    };

    State* Find(std::string_view key);
    const State* Find(std::string_view key) const;
    Transform* Resolve(GameObject& root, const std::string& path);
    static void CollectEvents(const State& s, double from, double to, std::vector<AnimationEvent>& out);

    /// A property's value when the latest fade began.
    struct BaseValue {
        std::string path;
        TrackProperty property;
        Vec3 value;
        Quat rotation;
    };
    void TakeBasePose(GameObject& root);
    const BaseValue* Base(const std::string& path, TrackProperty property) const;

    std::vector<State> states_;
    std::vector<BaseValue> base_;
    bool basePending_ = false;
    std::set<std::string, std::less<>> warnedPaths_;
};

}  // namespace engine
