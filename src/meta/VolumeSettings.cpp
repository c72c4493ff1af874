/*
 * Converts between the 0 … 1 volumes that sliders and audio channels use and the whole percent
 * kept in the save. A setter goes through Store, which writes the save and then calls Apply, so
 * the channels are set from the stored percent and not from the raw slider value. Start applies
 * the volumes once, places the sliders and subscribes to them; later slider moves repeat the
 * store, apply and read-out steps.
 */
#include "meta/VolumeSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SaveData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// A key that was never set reads as 1.0, which keeps a stored 0 a real mute. The clamp comes
// before the division: a stored 130 becomes 100 and reads as 1.0.
float Stored(engine::Engine& engine, const IntKey& key) {
    const SaveData& save = SaveData::Of(engine);
    if (!save.Has(key)) return 1.0f;
    const std::int32_t percent = std::clamp(save.Get(key), 0, VolumeSettings::kFullVolume);
    return static_cast<float>(percent) / static_cast<float>(VolumeSettings::kFullVolume);
}

void Store(engine::Engine& engine, const IntKey& key, float volume) {
    // std::clamp lets NaN through and std::lround has no defined result for it, so a non-finite
    // volume becomes full volume first.
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    const auto percent = static_cast<std::int32_t>(std::lround(clamped * VolumeSettings::kFullVolume));
    SaveData& save = SaveData::Of(engine);
    // A drag sends many values that round to one percent (0.401 and 0.404 are both 40), so only a
    // changed percent is written.
    if (!save.Has(key) || save.Get(key) != percent) save.Set(key, percent);
    VolumeSettings::Apply(engine);
}

}  // namespace

float VolumeSettings::MusicVolume(engine::Engine& engine) { return Stored(engine, SaveKeys::MusicVolume); }
float VolumeSettings::SfxVolume(engine::Engine& engine) { return Stored(engine, SaveKeys::SfxVolume); }
void VolumeSettings::SetMusicVolume(engine::Engine& engine, float volume) { Store(engine, SaveKeys::MusicVolume, volume); }
void VolumeSettings::SetSfxVolume(engine::Engine& engine, float volume) { Store(engine, SaveKeys::SfxVolume, volume); }

void VolumeSettings::Apply(engine::Engine& engine) {
    engine::AudioSystem* audio = engine.GetSystem<engine::AudioSystem>();
    if (audio == nullptr) return;
    audio->SetChannelVolume(engine::AudioChannel::Music, MusicVolume(engine));
    audio->SetChannelVolume(engine::AudioChannel::Effects, SfxVolume(engine));
}

void VolumeSettings::Start() {
    engine::Engine& engine = GetEngine();
    Apply(engine);
    if (engine::Scrollbar* music = musicSlider.Get()) {
        music->SetValueWithoutNotify(MusicVolume(engine));
        music->OnValueChanged().AddListener(
            [this, &engine](float v) {
                SetMusicVolume(engine, v);
                // The read-outs are filled from the save again, so they show the rounded percent
                // that was kept.
                ShowVolumes();
            },
            this);
    }
    if (engine::Scrollbar* sfx = sfxSlider.Get()) {
        sfx->SetValueWithoutNotify(SfxVolume(engine));
        sfx->OnValueChanged().AddListener(
            [this, &engine](float v) {
                SetSfxVolume(engine, v);
                ShowVolumes();
            },
            this);
    }
    ShowVolumes();
}

void VolumeSettings::ShowVolumes() {
    const auto percent = [](float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + " %"; };
    if (engine::Text* t = musicText.Get()) t->SetText(percent(MusicVolume(GetEngine())));
    if (engine::Text* t = sfxText.Get()) t->SetText(percent(SfxVolume(GetEngine())));
}

}  // namespace game
