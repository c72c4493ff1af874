#pragma once
// The toy train's sounds (on each engine car) and the level's jingles (on the
// level controller's object): plays the clips of the level's Audios on the audio
// source of its own object. Playing a clip replaces the one that was playing and
// starts it from the beginning.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class SoundManagerPaperTrain : public engine::Component {
public:
    /// Game seconds from the brake sound back to the engine loop.
    static constexpr double kHornDelay = 6.0;

    /// Brake sound now, the engine loop again 6 s later.
    void BrakeHorn();
    void TrainHorn();
    void LevelCompleteSound();
    void LevelFailSound();

    /// The audio source it plays on (null before it was created).
    engine::AudioSource* Source() const { return _audio.Get(); }

    void Awake() override;

private:
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);

    engine::Ref<engine::AudioSource> _audio;
};

}  // namespace game
