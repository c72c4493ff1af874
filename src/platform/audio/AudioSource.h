#pragma once
// A sound player on a scene object: one clip at a time (looping or once) plus
// any number of one-shots on top, with volume, pitch and mute.
//
// The source keeps its own play state, advanced in its Update by the frame's
// real (unscaled) time × pitch, so IsPlaying behaves the same with the OpenAL
// backend, the null backend or no AudioSystem at all. Sounds are not placed in
// the world: every source is heard at full volume wherever its object is.
// Disabling the source (or its object) stops it; enabling it again plays its
// clip when PlayOnAwake is set.

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioChannel.h"
#include "platform/core/Component.h"

namespace engine {

class AudioClip;

class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

    AudioSource() = default;
    ~AudioSource() override = default;

    /// The clip that Play plays. Giving a different clip stops what the source
    /// plays (as Stop does); Play then starts the new one.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    /// Volume in [0, 1] (values outside are clamped).
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback rate and pitch together: 1 plays as recorded, 0.5 an octave lower
    /// and twice as long. Clamped to [kMinPitch, kMaxPitch].
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    /// A muted source goes on playing (and IsPlaying stays true) in silence.
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    /// The channel whose volume (AudioSystem::SetChannelVolume) scales this
    /// source's, one-shots included. Effects by default.
    AudioChannel Channel() const { return channel_; }
    void SetChannel(AudioChannel channel);
    /// Play the clip each time the source becomes enabled (and at creation). Off by default.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Plays the clip from its beginning; a source that already plays starts again
    /// from the beginning. Without a clip nothing plays (logged).
    void Play();
    /// Stops the clip and the one-shots.
    void Stop();
    /// Plays `clip` once on top of what the source plays, at Volume × `volumeScale`;
    /// it follows the source's pitch and mute. Does not change Clip() or Time().
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    /// The clip or a one-shot is sounding (muted or not).
    bool IsPlaying() const { return playing_ || !oneShots_.empty(); }
    /// Seconds into the clip (clip time: at pitch 2 it runs twice as fast); 0 when stopped.
    double Time() const { return time_; }

    /// Moves the play state on by `realSeconds` of real time (called from Update).
    void Advance(double realSeconds);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        double time;
    };

    /// The backend and this source's voice, found on first use; null without an AudioSystem.
    AudioBackend* Voice();
    VoiceParams Params() const;
    float ChannelVolume() const;
    void PushParams();

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = false;
    AudioChannel channel_ = AudioChannel::Effects;

    bool playing_ = false;
    double time_ = 0.0;
    std::vector<OneShot> oneShots_;

    AudioBackend* backend_ = nullptr;
    AudioSystem* system_ = nullptr;
    int channelRevision_ = -1;  ///< the system's channel revision last sent
    AudioBackend::VoiceId voice_ = 0;
};

}  // namespace engine
