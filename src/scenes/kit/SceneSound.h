#pragma once
// What every scene sounds like: a click and a small bounce on every button, and
// the scene's music.

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class Scene;
}  // namespace engine

namespace game::kit {

/// Every button of `scene` (built so far, active or not) clicks on the
/// sound-effect channel and bounces when pressed. Call once the scene's
/// controls are built; the click source is the object "UiClick".
engine::AudioSource* AddButtonFeedback(engine::Scene& scene);

/// The scene's music: `clip` looped on the music channel from the start, the
/// object "SceneMusic" (or `name`).
engine::AudioSource* AddSceneMusic(engine::Scene& scene, std::shared_ptr<engine::AudioClip> clip, float volume,
                                   const char* name = "SceneMusic");

}  // namespace game::kit
