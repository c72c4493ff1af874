/*
 * Keeps the play state of one sound source and mirrors it to the audio backend. Play, Stop and
 * PlayOneShot change local state and pass the change on, while Update moves the local clock
 * forward and resends the parameters when the system's channel volumes have changed. The backend
 * voice is created on first playback and given back in OnDestroy; without an audio system the
 * timing still runs, just silently.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    // Stops while clip_ is still the old one; the same clip given again returns above and plays on
    // undisturbed.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    PushParams();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    PushParams();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
    PushParams();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushParams();
}

void AudioSource::SetChannel(AudioChannel channel) {
    channel_ = channel;
    PushParams();
}

void AudioSource::Play() {
    if (clip_ == nullptr) {
        LogWarning("AudioSource on '" + Name() + "' has no clip to play");
        return;
    }
    // An empty clip never counts as playing, which also keeps Advance from taking fmod by a zero
    // length.
    playing_ = clip_->SampleCount() > 0;
    time_ = 0.0;
    if (AudioBackend* b = Voice()) b->Start(voice_, clip_, Params());
}

void AudioSource::Stop() {
    // Read before the state is cleared, since IsPlaying depends on the very fields reset below.
    const bool wasSounding = IsPlaying();
    playing_ = false;
    time_ = 0.0;
    oneShots_.clear();
    if (wasSounding && backend_ != nullptr) backend_->Stop(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (clip == nullptr) {
        LogWarning("AudioSource on '" + Name() + "': PlayOneShot without a clip");
        return;
    }
    if (clip->SampleCount() == 0) return;
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    if (AudioBackend* b = Voice()) b->PlayOneShot(voice_, clip, scale * ChannelVolume());
    oneShots_.push_back(OneShot{std::move(clip), 0.0});
}

void AudioSource::Advance(double realSeconds) {
    if (realSeconds <= 0.0) return;
    const double step = realSeconds * pitch_;
    if (playing_) {
        const double length = clip_->Duration();
        time_ += step;
        if (loop_) {
            // Wraps however many loops the step spans: 5 seconds into a 2-second clip becomes 1.
            time_ = std::fmod(time_, length);
        } else if (time_ >= length) {
            playing_ = false;
            time_ = 0.0;
        }
    }
    for (OneShot& s : oneShots_) s.time += step;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.time >= s.clip->Duration(); }),
                    oneShots_.end());
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_ != nullptr) Play();
}

void AudioSource::Update() {
    // The revision starts at -1 here and is recorded by PushParams, so parameters are resent once
    // per change rather than each frame.
    if (system_ != nullptr && system_->ChannelRevision() != channelRevision_) PushParams();
    Advance(GetEngine().Clock().UnscaledDeltaTime());
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (backend_ != nullptr && voice_ != 0) backend_->DestroyVoice(voice_);
    backend_ = nullptr;
    system_ = nullptr;
    // Forgetting the voice along with the backend keeps a second call from destroying it twice.
    voice_ = 0;
}

AudioBackend* AudioSource::Voice() {
    if (backend_ == nullptr) {
        if (AudioSystem* system = GetEngine().GetSystem<AudioSystem>()) {
            system_ = system;
            backend_ = &system->Backend();
            voice_ = backend_->CreateVoice();
        }
    }
    return backend_;
}

float AudioSource::ChannelVolume() const { return system_ != nullptr ? system_->ChannelVolume(channel_) : 1.0f; }

VoiceParams AudioSource::Params() const {
    return VoiceParams{mute_ ? 0.0f : volume_ * ChannelVolume(), pitch_, loop_};
}

void AudioSource::PushParams() {
    // Before the first playback there is no voice to update; Play passes the current parameters
    // along with Start.
    if (backend_ == nullptr) return;
    if (system_ != nullptr) channelRevision_ = system_->ChannelRevision();
    backend_->SetParams(voice_, Params());
}

}  // namespace engine
