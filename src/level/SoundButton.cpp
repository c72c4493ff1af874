/*
 * Keeps no mute flag of its own: the master volume is the state, which Toggle switches between 0
 * and 1 and from which the label is written.
 */
#include "level/SoundButton.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace game {

bool SoundButton::IsMuted() const {
    const engine::AudioSystem* audio = GetEngine().GetSystem<engine::AudioSystem>();
    return audio != nullptr && audio->MasterVolume() <= 0.0f;
}

void SoundButton::Toggle() {
    if (engine::AudioSystem* audio = GetEngine().GetSystem<engine::AudioSystem>()) {
        audio->SetMasterVolume(IsMuted() ? 1.0f : 0.0f);
    }
    Show();
}

void SoundButton::Start() { Show(); }

void SoundButton::Show() {
    // Without an audio system IsMuted is false, so the label reads ON.
    if (label != nullptr) label->SetText(IsMuted() ? kOffText : kOnText);
}

}  // namespace game
