/*
 * Plays the train's sounds through its audio sources, skipping a source that is null. The three
 * engine variants share one source through PlayEngine, so starting one replaces the one before. At
 * the end of the level the engine sources are stopped and muted before the jingle plays. Awake
 * publishes the instance through which the level manager and the train controls reach it.
 */
#include "level/SoundManager.h"

#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace game {

engine::Ref<SoundManager> SoundManager::instance;

namespace {
const engine::ProcessReset kResetInstance([] { SoundManager::instance.Reset(); });
}  // namespace

SoundManager::~SoundManager() = default;

void SoundManager::Awake() { instance = this; }

void SoundManager::PlayEngine(const ClipPtr& clip, float pitch) {
    if (TrainSource == nullptr) {
        engine::LogWarning("SoundManager: no TrainSource for the engine sound");
        return;
    }
    // Pitch and clip are set before Play so that playback starts with them. The pitch is passed on
    // every call because the idle sound's 0.2 would otherwise carry over to the slow and fast
    // clips.
    TrainSource->SetPitch(pitch);
    TrainSource->SetClip(clip);
    TrainSource->Play();
}

void SoundManager::playTrainidle() { PlayEngine(_trainIDLE, kIdlePitch); }

void SoundManager::TrainSlowSound() { PlayEngine(_trainSLOW, 1.0f); }

void SoundManager::TrainFastSound() { PlayEngine(_trainFAST, 1.0f); }

void SoundManager::TrainSoundStop() {
    for (engine::AudioSource* source : {TrainSource, TrainIdle}) {
        if (source == nullptr) continue;
        source->Stop();
        // The mute outlasts the stop: if the speed band changes after the level has ended,
        // PlayEngine starts the source again, but it stays silent because nothing here lifts the
        // mute.
        source->SetMute(true);
    }
    if (GameOverSource != nullptr && _gameOVER) GameOverSource->PlayOneShot(_gameOVER);
}

void SoundManager::PlayBreakSound() {
    if (BrakeSource != nullptr) BrakeSource->Play();
}

void SoundManager::StopBreakSound() {
    if (BrakeSource != nullptr) BrakeSource->Stop();
}

void SoundManager::StartHorn() {
    if (HornSource != nullptr) HornSource->Play();
}

void SoundManager::StopHorn() {
    if (HornSource != nullptr) HornSource->Stop();
}

const engine::OperationTable* SoundManager::Operations() const {
    // Built on the first call and shared by later ones, so the returned pointer stays valid.
    static const engine::OperationTable table = std::move(engine::OperationTable::For<SoundManager>()
                                                    .Add("playTrainidle", &SoundManager::playTrainidle)
                                                    .Add("TrainSlowSound", &SoundManager::TrainSlowSound)
                                                    .Add("TrainFastSound", &SoundManager::TrainFastSound)
                                                    .Add("TrainSoundStop", &SoundManager::TrainSoundStop)
                                                    .Add("PlayBreakSound", &SoundManager::PlayBreakSound)
                                                    .Add("StopBreakSound", &SoundManager::StopBreakSound)
                                                    .Add("StartHorn", &SoundManager::StartHorn)
                                                    .Add("StopHorn", &SoundManager::StopHorn)).Build();
    return &table;
}

}  // namespace game
