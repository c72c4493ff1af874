#pragma once
// What the audio system asks of a sound device. AudioSource keeps the play state
// itself (so that the game behaves the same with and without a device) and tells
// the backend what to do as it changes; a backend only makes the sound.

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

/// How a voice sounds: gain already includes mute (0) and volume; pitch > 0.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class AudioBackend {
public:
    /// Handle of one source's voice; 0 is "none".
    using VoiceId = std::uint32_t;

    virtual ~AudioBackend() = default;

    /// "null", or the name of the opened device.
    virtual const char* Name() const = 0;
    /// True when sound actually reaches a device (or a loopback mix).
    virtual bool IsReal() const = 0;

    virtual VoiceId CreateVoice() = 0;
    /// Stops the voice and its one-shots and frees them.
    virtual void DestroyVoice(VoiceId voice) = 0;
    /// Starts `clip` on the voice from its beginning (restarting it if it plays).
    virtual void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) = 0;
    /// Stops the voice and the one-shots started on it.
    virtual void Stop(VoiceId voice) = 0;
    /// New gain, pitch and loop for the voice; its one-shots follow gain and pitch.
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    /// Plays `clip` once on top of whatever the voice plays, at the voice's gain × `volumeScale`.
    virtual void PlayOneShot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volumeScale) = 0;
    /// Overall gain of everything (the listener).
    virtual void SetMasterGain(float gain) = 0;
    /// Once a frame: recycles finished one-shots, completes fades, frees unused clip data.
    virtual void EndOfFrame() = 0;
};

/// A backend that plays nothing (headless runs, machines without a sound device).
std::unique_ptr<AudioBackend> MakeNullAudioBackend();

}  // namespace engine
