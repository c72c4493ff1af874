#pragma once
// The pause pop-up's sound button ("pSound"): each tap mutes or unmutes every
// sound of the game (the audio system's master volume, so the choice holds in
// the scenes that follow during the run) and its label shows the state.

#include "platform/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class SoundButton : public engine::Component {
public:
    static constexpr const char* kOnText = "SOUND: ON";
    static constexpr const char* kOffText = "SOUND: OFF";

    /// The button's label (scene data).
    engine::Text* label = nullptr;

    /// True while the game's sound is muted.
    bool IsMuted() const;
    /// Mutes or unmutes, and shows it.
    void Toggle();

    void Start() override;

private:
    void Show();
};

}  // namespace game
