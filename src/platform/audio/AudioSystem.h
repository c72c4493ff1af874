#pragma once
// The audio service in the frame: owns the sound backend (OpenAL Soft, or the
// null backend that plays nothing) that AudioSource components talk to.
//
// Add it to the engine before scenes load (Engine::AddSystem). Sources find it
// on their first play; without one they still keep their play state. Play state
// lives in AudioSource and follows real (unscaled) frame time, as sound does on
// a device: pausing the game with the time scale does not pause sounds, and a
// headless run with fixed frame times is repeatable.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    /// A system with no device: sources keep their state, nothing is heard.
    static std::unique_ptr<AudioSystem> CreateNull();
    /// The default OpenAL output device; when none opens, `error` says why (also
    /// logged) and the system falls back to the null backend. Never null.
    static std::unique_ptr<AudioSystem> CreateOpenAl(std::string* error = nullptr, const OpenAlOptions& options = {});
    /// An OpenAL loopback device whose mix is read with RenderMix (tests that
    /// listen to the output). Null, with `error`, when loopback is unavailable.
    static std::unique_ptr<AudioSystem> CreateOpenAlLoopback(int sampleRate, std::string* error = nullptr,
                                                             const OpenAlOptions& options = {});

    AudioBackend& Backend() { return *backend_; }
    /// "null" or the device's name.
    const char* BackendName() const { return backend_->Name(); }
    /// True when sound reaches a device.
    bool IsReal() const { return backend_->IsReal(); }

    /// Overall volume in [0, 1] over every source.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    /// Volume in [0, 1] of every source on `channel` (music, sound effects);
    /// sources follow a change in the same frame's update.
    void SetChannelVolume(AudioChannel channel, float volume);
    float ChannelVolume(AudioChannel channel) const { return channelVolume_[static_cast<int>(channel)]; }
    /// Grows at every channel volume change (sources compare it to re-send their volume).
    int ChannelRevision() const { return channelRevision_; }

    /// Loopback systems only: the next `frames` frames of the mix (mono, [-1, 1]).
    /// False for other backends.
    bool RenderMix(int frames, std::vector<float>& mono);

    /// End of frame: finished one-shots are recycled and stops complete.
    void Render(Engine& engine) override;

private:
    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1.0f;
    float channelVolume_[2] = {1.0f, 1.0f};
    int channelRevision_ = 0;
};

}  // namespace engine
