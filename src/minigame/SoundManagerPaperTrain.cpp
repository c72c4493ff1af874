/*
 * Plays toy-train sounds through the one audio source found in Awake. The public methods look up
 * the level's Audios at each call and pass a clip to PlayClip; without an Audios or a source they
 * play nothing.
 */
#include "minigame/SoundManagerPaperTrain.h"

#include "minigame/Audios.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace game {

void SoundManagerPaperTrain::Awake() {
    _audio = GetGameObject().GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = _audio.Get(); source != nullptr && source->Clip()) source->Play();
}

void SoundManagerPaperTrain::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = _audio.Get();
    if (source == nullptr) return;
    source->SetClip(clip);
    source->Play();
}

void SoundManagerPaperTrain::BrakeHorn() {
    if (Audios* audios = Audios::instance.Get()) PlayClip(audios->trainBake);
    // Queued even when no brake clip was played, because TrainHorn looks up Audios again for
    // itself. At double speed the 6 game seconds last 3 real ones.
    Invoke("TrainHorn", kHornDelay, [this] { TrainHorn(); });
}

void SoundManagerPaperTrain::TrainHorn() {
    if (Audios* audios = Audios::instance.Get()) PlayClip(audios->_trainEngine);
}

void SoundManagerPaperTrain::LevelCompleteSound() {
    if (Audios* audios = Audios::instance.Get()) PlayClip(audios->LC_Sound);
}

void SoundManagerPaperTrain::LevelFailSound() {
    if (Audios* audios = Audios::instance.Get()) PlayClip(audios->LF_Sound);
}

}  // namespace game
