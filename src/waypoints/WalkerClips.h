#pragma once
// A walker's hold on its figure's animation player: plays the walk and idle
// clips by name, switching at once or blending.

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class WalkerClips {
public:
    /// Takes the first animation player on `figure` or its children when none is set yet.
    void FindOn(engine::GameObject& figure);
    /// Plays `clip` (ignored when empty), blending over `blendSeconds` when `crossfade`.
    void Play(const std::string& clip, bool crossfade, float blendSeconds);
    /// The clip last asked for ("" before any).
    const std::string& LastClip() const { return lastClip_; }

private:
    std::string lastClip_;
};

}  // namespace game
