#pragma once
// The player's music and sound-effect volumes: stored as whole percent (0 …
// 100) under "MusicVolume" and "SfxVolume" (full volume until first set) and
// applied to the audio system's music and effects channels, at every start of
// the game (Apply) and at once whenever a settings slider moves.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Engine;
class Scrollbar;
class Text;
}  // namespace engine

namespace game {

class VolumeSettings : public engine::Component {
public:
    static constexpr std::int32_t kFullVolume = 100;

    /// The settings panel's sliders (value 0 … 1).
    engine::Ref<engine::Scrollbar> musicSlider;
    engine::Ref<engine::Scrollbar> sfxSlider;
    /// The read-outs beside the sliders, "40 %" (may be empty).
    engine::Ref<engine::Text> musicText;
    engine::Ref<engine::Text> sfxText;

    /// Stored volumes (0 … 1; full when never stored; out-of-range values clamped).
    static float MusicVolume(engine::Engine& engine);
    static float SfxVolume(engine::Engine& engine);
    /// Stores `volume` (0 … 1) and applies it at once.
    static void SetMusicVolume(engine::Engine& engine, float volume);
    static void SetSfxVolume(engine::Engine& engine, float volume);
    /// Applies the stored volumes to the audio system's channels.
    static void Apply(engine::Engine& engine);

    /// Puts the sliders and read-outs at the stored volumes and listens to the sliders.
    void Start() override;

private:
    /// Writes the stored volumes on the read-outs.
    void ShowVolumes();
};

}  // namespace game
