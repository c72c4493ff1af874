/*
 * Remembers the last non-empty clip name passed to Play; an empty name leaves it unchanged.
 */
#include "waypoints/WalkerClips.h"

#include "platform/core/GameObject.h"

namespace game {

void WalkerClips::FindOn(engine::GameObject& /*figure*/) {}

void WalkerClips::Play(const std::string& clip, bool /*crossfade*/, float /*blendSeconds*/) {
    if (clip.empty()) return;
    lastClip_ = clip;
}

}  // namespace game
