#pragma once
// Plays animation clips onto an object and its children: any number of clips at
// once with weights, fading in and out, blended into one pose. Used by the
// Animation and Animator components; holds no engine state itself.
//
// Blending: the weighted sum of every playing clip's value per animated property
// (rotations as quaternions). When the weights add up to less than 1 (a clip
// fading in while nothing else pulls), the rest is the pose the property had
// when the fade began.
//
// Bones are found by their paths once, when a root is first posed (and again
// after a clip is added, a bone is destroyed or the root changes); a path that
// finds nothing is looked up again each time until it does. Posing allocates
// nothing once the bones are bound.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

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
    /// pose onto `root` and its children (unless `writePose` is false: a figure
    /// nobody can see) and then sends the events passed. Clips that played to
    /// their end (WrapMode::Once) leave their last pose and stop; their keys are
    /// returned.
    std::vector<std::string> Advance(GameObject& root, double seconds, bool writePose = true);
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

    /// One property of one bone, blended from every clip that animates it.
    struct Channel {
        std::string path;
        TrackProperty property;
        Ref<GameObject> bone;  ///< found once; null while the path finds nothing
        // This pose's blend.
        Vec3 sum{0.0f};
        Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
        float weight = 0.0f;
        // The property's value when the latest fade began.
        bool hasBase = false;
        Vec3 baseValue{0.0f};
        Quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    State* Find(std::string_view key);
    const State* Find(std::string_view key) const;
    /// Finds every channel's bone under `root` (again when a clip was added or
    /// the root changed; only the lost ones otherwise). Null for a path that finds nothing.
    void Bind(GameObject& root);
    Transform* Bone(GameObject& root, Channel& c);
    static void CollectEvents(const State& s, double from, double to, std::vector<AnimationEvent>& out);
    void TakeBasePose(GameObject& root);

    std::vector<State> states_;
    /// Channels of every track of every clip, in the order the clips and their
    /// tracks come; `channelOf_[state][track]` is a track's channel (-1: no keys).
    std::vector<Channel> channels_;
    std::vector<std::vector<int>> channelOf_;
    const GameObject* boundRoot_ = nullptr;
    bool bound_ = false;
    bool basePending_ = false;
    std::set<std::string, std::less<>> warnedPaths_;
};

}  // namespace engine
