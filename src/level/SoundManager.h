#pragma once
// The owner of the player's train sounds in a driving level: the engine sound
// in three variants (idle, slow, fast) on one source, the brake squeal, the horn
// and the jingle at the end of the level. It decides nothing itself: the level
// manager picks the engine sound and stops everything at the end, the brake
// control starts and stops the squeal, the horn control the horn.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class SoundManager : public engine::Component {
public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    /// Pitch of the idle sound: a fifth of its recorded speed.
    static constexpr float kIdlePitch = 0.2f;

    /// The level's sound owner; set when the component is created.
    static engine::Ref<SoundManager> instance;

    // ---- scene data ----
    /// Engine sound at standstill, at low speed, at high speed.
    ClipPtr _trainIDLE;
    ClipPtr _trainSLOW;
    ClipPtr _trainFAST;
    /// Jingle played once when the level ends, complete or failed.
    ClipPtr _gameOVER;
    /// Plays the engine sound; its clip is exchanged here.
    engine::AudioSource* TrainSource = nullptr;
    /// A second engine source set up by the scene; only stopped and muted at the end.
    engine::AudioSource* TrainIdle = nullptr;
    /// Brake squeal and horn, each with its own clip.
    engine::AudioSource* BrakeSource = nullptr;
    engine::AudioSource* HornSource = nullptr;
    /// Plays `_gameOVER`.
    engine::AudioSource* GameOverSource = nullptr;

    ~SoundManager() override;

    void playTrainidle();
    void TrainSlowSound();
    void TrainFastSound();
    /// Stops and mutes both engine sources for good, then plays the jingle once.
    void TrainSoundStop();
    void PlayBreakSound();
    void StopBreakSound();
    void StartHorn();
    void StopHorn();

    /// Every operation above, by its name.
    const engine::OperationTable* Operations() const override;

    void Awake() override;

private:
    void PlayEngine(const ClipPtr& clip, float pitch);
};

}  // namespace game
