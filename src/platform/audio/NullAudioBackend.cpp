/*
 * Implements the backend interface without a device: calls that would make sound do nothing, so
 * callers need no special case for running silent.
 */
#include "platform/audio/AudioBackend.h"

namespace engine {

namespace {

class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool IsReal() const override { return false; }
    // Ids still count up from 1, so each voice gets its own id just as with a real device.
    VoiceId CreateVoice() override { return ++lastVoice_; }
    void DestroyVoice(VoiceId) override {}
    void Start(VoiceId, const std::shared_ptr<const AudioClip>&, const VoiceParams&) override {}
    void Stop(VoiceId) override {}
    void SetParams(VoiceId, const VoiceParams&) override {}
    void PlayOneShot(VoiceId, const std::shared_ptr<const AudioClip>&, float) override {}
    void SetMasterGain(float) override {}
    void EndOfFrame() override {}

private:
    VoiceId lastVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace engine
