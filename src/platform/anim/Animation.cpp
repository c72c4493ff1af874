/*
 * Puts a ClipPlayer on a game object as a component. Play and CrossFade set the player's states
 * and, if the component is active and not culled, write a pose at once instead of leaving it to
 * the next frame. Update then feeds game time to Advance, which moves the clips on and tells the
 * listeners which ones ended.
 */
#include "platform/anim/Animation.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip == nullptr) return;
    // The name is read here because the next line moves the clip away.
    if (defaultClip_.empty()) defaultClip_ = clip->Name();
    player_.Add(std::move(clip));
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (clip == nullptr) return;
    if (defaultClip_.empty()) defaultClip_ = name;
    player_.Add(std::move(clip), std::move(name));
}

bool Animation::Play() { return !defaultClip_.empty() && Play(defaultClip_); }

bool Animation::Play(std::string_view name) {
    if (!player_.Play(name)) {
        Warn(name);
        return false;
    }
    if (IsActiveAndEnabled() && !culled_) player_.Sample(GetGameObject());
    return true;
}

bool Animation::CrossFade(std::string_view name, double seconds) {
    if (!player_.CrossFade(name, seconds)) {
        Warn(name);
        return false;
    }
    if (IsActiveAndEnabled() && !culled_) player_.Sample(GetGameObject());
    return true;
}

void Animation::SetCulled(bool culled) {
    if (culled == culled_) return;
    culled_ = culled;
    // Times and weights ran on while culled, so the transforms still hold an old pose.
    if (!culled_ && IsActiveAndEnabled() && player_.IsPlaying()) player_.Sample(GetGameObject());
}

int Animation::AddClipEndedListener(std::function<void(const std::string&)> listener) {
    // Ids count up from 1 and are not handed out again, so an old id cannot remove a newer
    // listener.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Animation::RemoveClipEndedListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->first == id) {
            listeners_.erase(it);
            return;
        }
    }
}

void Animation::Advance(double seconds) {
    const std::vector<std::string> ended = player_.Advance(GetGameObject(), seconds, !culled_);
    if (ended.empty() || listeners_.empty()) return;
    // A listener removed during this round is still called in it; one added waits for the next.
    const auto listeners = listeners_;  // listeners may add or remove listeners
    for (const std::string& clip : ended) {
        for (const auto& [id, listener] : listeners) listener(clip);
    }
}

void Animation::Start() {
    // A clip played before Start keeps playing instead of giving way to the default.
    if (playAutomatically_ && !defaultClip_.empty() && !player_.IsPlaying()) Play(defaultClip_);
}

void Animation::Update() { Advance(GetEngine().Clock().DeltaTime()); }

void Animation::Warn(std::string_view name) const {
    LogWarning("Animation on '" + Name() + "' has no clip '" + std::string(name) + "'");
}

}  // namespace engine
