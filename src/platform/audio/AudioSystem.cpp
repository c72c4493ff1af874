/*
 * Holds one sound backend for the whole game, passing master volume and the end of each frame on
 * to it. Channel volumes are not sent to the backend: they are kept here with a revision number
 * for sources to compare.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/OpenAlBackend.h"
#include "platform/core/Log.h"

namespace engine {

// A null backend is replaced here, so the other methods use `backend_` without checking it.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend != nullptr ? std::move(backend) : MakeNullAudioBackend()) {}

AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioSystem> AudioSystem::CreateNull() { return std::make_unique<AudioSystem>(MakeNullAudioBackend()); }

std::unique_ptr<AudioSystem> AudioSystem::CreateOpenAl(std::string* error, const OpenAlOptions& options) {
    std::string why;
    std::unique_ptr<AudioBackend> backend = MakeOpenAlBackend(&why, options);
    if (backend == nullptr) {
        LogWarning("audio: " + why + "; playing without sound");
        if (error != nullptr) *error = why;
        return CreateNull();
    }
    LogInfo(std::string("audio: OpenAL device \"") + backend->Name() + "\"");
    return std::make_unique<AudioSystem>(std::move(backend));
}

std::unique_ptr<AudioSystem> AudioSystem::CreateOpenAlLoopback(int sampleRate, std::string* error,
                                                             const OpenAlOptions& options) {
    // Unlike CreateOpenAl, this does not fall back to the null backend.
    std::unique_ptr<AudioBackend> backend = MakeOpenAlLoopbackBackend(sampleRate, error, options);
    if (backend == nullptr) return nullptr;
    return std::make_unique<AudioSystem>(std::move(backend));
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterGain(masterVolume_);
}

bool AudioSystem::RenderMix(int frames, std::vector<float>& mono) {
    if (frames <= 0) return false;
    // Sized and zeroed first, so a backend without loopback returns false but leaves `frames`
    // zeros in `mono`.
    mono.assign(static_cast<std::size_t>(frames), 0.0f);
    return RenderOpenAlLoopback(*backend_, mono.data(), frames);
}

void AudioSystem::SetChannelVolume(AudioChannel channel, float volume) {
    float& slot = channelVolume_[static_cast<int>(channel)];
    // NaN would pass through the clamp, so non-finite volumes become 0, infinity included.
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // Compared after clamping: 1.5 on a channel already at 1 leaves the revision alone.
    if (clamped == slot) return;
    slot = clamped;
    ++channelRevision_;
}

void AudioSystem::Render(Engine& /*engine*/) { backend_->EndOfFrame(); }

}  // namespace engine
