#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define TRAINSIM_AL_LOOPBACK 1
#else
// The browser's OpenAL has no loopback device: listening tests run on the desktop.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace engine {

namespace {

// OpenAL is opened when the first sound device is, not linked (SharedLibrary.h): a headless
// run, which plays through the null device, loads neither it nor the sound-server libraries
// it links. The browser build takes the page's own OpenAL functions.
#define ENGINE_AL_FUNCTIONS(X) \
    X(alBufferData)            \
    X(alDeleteBuffers)         \
    X(alDeleteSources)         \
    X(alGenBuffers)            \
    X(alGenSources)            \
    X(alGetError)              \
    X(alGetSourcei)            \
    X(alListenerf)             \
    X(alSource3f)              \
    X(alSourcePlay)            \
    X(alSourceStop)            \
    X(alSourcef)               \
    X(alSourcei)               \
    X(alcCloseDevice)          \
    X(alcCreateContext)        \
    X(alcDestroyContext)       \
    X(alcGetCurrentContext)    \
    X(alcGetProcAddress)       \
    X(alcGetString)            \
    X(alcIsExtensionPresent)   \
    X(alcMakeContextCurrent)   \
    X(alcOpenDevice)

struct AlFunctions {
    bool loaded = false;
    std::string error;  ///< why not
#define ENGINE_AL_MEMBER(name) decltype(&::name) name = nullptr;
    ENGINE_AL_FUNCTIONS(ENGINE_AL_MEMBER)
#undef ENGINE_AL_MEMBER
};

AlFunctions LoadAl() {
    AlFunctions f;
#ifdef __EMSCRIPTEN__
#define ENGINE_AL_BIND(name) f.name = &::name;
    ENGINE_AL_FUNCTIONS(ENGINE_AL_BIND)
#undef ENGINE_AL_BIND
    f.loaded = true;
#else
    const auto bind = [&f](void* library) {
        bool all = true;
#define ENGINE_AL_BIND(name) all = BindFunction(library, #name, f.name) && all;
        ENGINE_AL_FUNCTIONS(ENGINE_AL_BIND)
#undef ENGINE_AL_BIND
        return all;
    };
    f.loaded = OpenSharedLibraryWith("libopenal.so.1", "OpenAL", bind, f.error);
#endif
    return f;
}

/// OpenAL's functions, the library opened on the first call (thread-safe).
const AlFunctions& Al() {
    static const AlFunctions functions = LoadAl();
    return functions;
}

/// Frames between sweeps of clip buffers whose clips are gone.
constexpr int kBufferSweepFrames = 120;
/// Most OpenAL sources we ask for (OpenAL Soft offers 256 by default).
constexpr std::size_t kMaxSources = 200;

/// True when a clip starts away from silence, so starting it at full gain would click.
bool StartsLoud(const AudioClip& clip) {
    constexpr int kQuiet = 330;  // about 1% of full scale
    // Only the first sample matters, since playback jumps from silence straight to it: a first
    // sample of 1000 counts as loud, 200 does not.
    return clip.SampleCount() > 0 && std::abs(static_cast<int>(clip.Samples()[0])) > kQuiet;
}

ALint SampleOffset(ALuint source) {
    ALint offset = 0;
    Al().alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

bool IsPlayingNow(ALuint source) {
    ALint state = AL_STOPPED;
    Al().alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Clicks are avoided with OpenAL Soft's own gain smoothing: a change of gain on a
// source that is already being mixed is ramped over a few milliseconds, while a
// source's first mix takes its gain at once. So sounds that start loud begin at
// gain 0 and get their gain once mixing has begun, and stopped or restarted sounds
// are faded to 0 on their own source and only stopped once that fade was mixed.
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render, const OpenAlOptions& options)
        : device_(device), context_(context), render_(render), options_(options) {
        const ALCchar* name = Al().alcGetString(device_, ALC_DEVICE_SPECIFIER);
        name_ = name != nullptr ? name : "OpenAL";
    }

    ~OpenAlBackend() override {
        MakeCurrent();
        for (auto& [id, voice] : voices_) {
            if (voice.sound.source != 0) StopAndFree(voice.sound.source);
        }
        for (Sound& s : oneShots_) StopAndFree(s.source);
        for (Fading& f : fading_) StopAndFree(f.source);
        if (!freeSources_.empty()) Al().alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
        for (auto& [clip, buffer] : buffers_) Al().alDeleteBuffers(1, &buffer.id);
        if (Al().alcGetCurrentContext() == context_) Al().alcMakeContextCurrent(nullptr);
        Al().alcDestroyContext(context_);
        Al().alcCloseDevice(device_);
    }

    const char* Name() const override { return name_.c_str(); }
    bool IsReal() const override { return true; }

    VoiceId CreateVoice() override {
        const VoiceId id = ++lastVoice_;
        voices_[id] = Voice{};
        return id;
    }

    void DestroyVoice(VoiceId id) override {
        MakeCurrent();
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        // The sound is handed to the fading list before the voice is erased, so it outlives the
        // voice until its fade is mixed.
        FadeOut(it->second.sound);
        voices_.erase(it);
        FadeOutOneShots(id);
    }

    void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override {
        MakeCurrent();
        Voice* voice = Find(id);
        if (voice == nullptr) return;
        voice->params = params;
        FadeOut(voice->sound);  // a restart fades the old sound out on its own source
        voice->waiting = Waiting{};
        if (clip == nullptr || clip->SampleCount() == 0) return;
        if (options_.makeClipsInLaterFrames && !clip->HasSamples()) {
            voice->waiting.clip = clip;
            return;
        }
        voice->sound = StartSound(clip, params.gain, params.pitch, params.loop);
    }

    void Stop(VoiceId id) override {
        MakeCurrent();
        if (Voice* voice = Find(id)) {
            FadeOut(voice->sound);
            voice->waiting = Waiting{};
        }
        FadeOutOneShots(id);
    }

    void SetParams(VoiceId id, const VoiceParams& params) override {
        MakeCurrent();
        Voice* voice = Find(id);
        if (voice == nullptr) return;
        voice->params = params;
        Apply(voice->sound, params.gain, params.pitch, params.loop);
        for (Sound& s : oneShots_) {
            // A one-shot keeps its own share of the new gain: with scale 0.5, a voice gain of 0.8
            // gives 0.4. Looping stays off, or the one-shot would not end and be recycled.
            if (s.owner == id) Apply(s, params.gain * s.volumeScale, params.pitch, false);
        }
    }

    void PlayOneShot(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float volumeScale) override {
        MakeCurrent();
        Voice* voice = Find(id);
        if (voice == nullptr || clip == nullptr || clip->SampleCount() == 0) return;
        Sound sound = StartSound(clip, voice->params.gain * volumeScale, voice->params.pitch, false);
        // Sounds without a source stay out of the list, whose entries EndOfFrame queries without
        // checking.
        if (sound.source == 0) return;
        sound.owner = id;
        sound.volumeScale = volumeScale;
        oneShots_.push_back(std::move(sound));
    }

    void SetMasterGain(float gain) override {
        MakeCurrent();
        Al().alListenerf(AL_GAIN, std::max(0.0f, gain));
    }

    void EndOfFrame() override {
        MakeCurrent();
        StartWaitingSounds();
        for (auto& [id, voice] : voices_) FinishFadeIn(voice.sound);
        for (std::size_t i = 0; i < oneShots_.size();) {
            Sound& s = oneShots_[i];
            FinishFadeIn(s);
            if (!IsPlayingNow(s.source)) {
                StopAndFree(s.source);
                oneShots_[i] = std::move(oneShots_.back());
                oneShots_.pop_back();
            } else {
                ++i;
            }
        }
        for (std::size_t i = 0; i < fading_.size();) {
            Fading& f = fading_[i];
            // Stop once the mixer has moved on since the fade began: the ramp has been heard.
            if (!IsPlayingNow(f.source) || SampleOffset(f.source) != f.offsetAtFade) {
                StopAndFree(f.source);
                fading_[i] = std::move(fading_.back());
                fading_.pop_back();
            } else {
                ++i;
            }
        }
        if (++framesSinceSweep_ >= kBufferSweepFrames) {
            framesSinceSweep_ = 0;
            SweepBuffers();
        }
    }

    bool Render(float* mono, int frames) {
        if (render_ == nullptr || frames <= 0) return false;
        MakeCurrent();
        std::vector<ALshort> stereo(static_cast<std::size_t>(frames) * 2);
        render_(device_, stereo.data(), frames);
        for (int i = 0; i < frames; ++i) {
            // Dividing by 65536 averages the two channels and scales the 16-bit range to [-1, 1]
            // at once: 16384 on both sides gives 32768 / 65536 = 0.5.
            mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 65536.0f;
        }
        return true;
    }

private:
    /// One clip sounding on one OpenAL source.
    struct Sound {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  ///< keeps the buffer's clip alive while attached
        bool fadingIn = false;                  ///< started at gain 0; `gain` follows once mixed
        float gain = 0.0f;
        VoiceId owner = 0;         ///< one-shots: the voice they play on
        float volumeScale = 1.0f;  ///< one-shots: share of the voice's gain
    };
    /// A sound to start once its clip is made, in a later frame.
    struct Waiting {
        std::shared_ptr<const AudioClip> clip;
        int frameEnds = 0;  ///< frame ends since it was started
    };
    struct Voice {
        Sound sound;
        VoiceParams params;
        Waiting waiting;
    };
    /// A sound fading to silence, stopped once the fade has been mixed.
    struct Fading {
        ALuint source;
        std::shared_ptr<const AudioClip> clip;
        ALint offsetAtFade;
    };
    struct Buffer {
        // Weak, so the cache does not keep clips alive; an expired pointer marks the buffer for
        // deletion.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };

    void MakeCurrent() {
        if (Al().alcGetCurrentContext() != context_) Al().alcMakeContextCurrent(context_);
    }

    /// Starts the sounds that have waited two frame ends (one when started in a
    /// frame, the end of the next frame: a sound started while a scene was built
    /// waits for the first frame to be shown), making one clip at most.
    void StartWaitingSounds() {
        bool made = false;
        for (auto& [id, voice] : voices_) {
            Waiting& waiting = voice.waiting;
            if (!waiting.clip) continue;
            if (++waiting.frameEnds < 2) continue;
            if (!waiting.clip->HasSamples()) {
                if (made) continue;
                made = true;
            }
            voice.sound = StartSound(waiting.clip, voice.params.gain, voice.params.pitch, voice.params.loop);
            waiting = Waiting{};
        }
    }

    Voice* Find(VoiceId id) {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }

    Sound StartSound(const std::shared_ptr<const AudioClip>& clip, float gain, float pitch, bool loop) {
        Sound sound;
        const ALuint buffer = BufferFor(clip);
        const ALuint source = buffer != 0 ? TakeSource() : 0;
        if (source == 0) return sound;
        Al().alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        sound.source = source;
        sound.clip = clip;
        sound.gain = std::max(0.0f, gain);
        sound.fadingIn = StartsLoud(*clip);
        Al().alSourcef(source, AL_GAIN, sound.fadingIn ? 0.0f : sound.gain);
        Al().alSourcef(source, AL_PITCH, std::max(0.001f, pitch));
        Al().alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        Al().alSourcePlay(source);
        CheckError("starting a sound");
        return sound;
    }

    static void Apply(Sound& sound, float gain, float pitch, bool loop) {
        if (sound.source == 0) return;
        sound.gain = std::max(0.0f, gain);
        if (!sound.fadingIn) Al().alSourcef(sound.source, AL_GAIN, sound.gain);
        Al().alSourcef(sound.source, AL_PITCH, std::max(0.001f, pitch));
        Al().alSourcei(sound.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    static void FinishFadeIn(Sound& sound) {
        if (!sound.fadingIn || sound.source == 0) return;
        if (SampleOffset(sound.source) > 0 || !IsPlayingNow(sound.source)) {
            Al().alSourcef(sound.source, AL_GAIN, sound.gain);
            sound.fadingIn = false;
        }
    }

    void FadeOut(Sound& sound) {
        if (sound.source == 0) return;
        if (IsPlayingNow(sound.source)) {
            Al().alSourcef(sound.source, AL_GAIN, 0.0f);
            fading_.push_back(Fading{sound.source, std::move(sound.clip), SampleOffset(sound.source)});
        } else {
            StopAndFree(sound.source);
        }
        sound = Sound{};
    }

    void FadeOutOneShots(VoiceId owner) {
        for (std::size_t i = 0; i < oneShots_.size();) {
            if (oneShots_[i].owner != owner) {
                ++i;
                continue;
            }
            FadeOut(oneShots_[i]);
            oneShots_[i] = std::move(oneShots_.back());
            oneShots_.pop_back();
        }
    }

    ALuint TakeSource() {
        if (!freeSources_.empty()) {
            const ALuint s = freeSources_.back();
            freeSources_.pop_back();
            return s;
        }
        if (sourceCount_ >= kMaxSources) {
            if (!warnedSources_) LogWarning("audio: too many sounds at once; some are not played");
            warnedSources_ = true;
            return 0;
        }
        Al().alGetError();
        ALuint s = 0;
        Al().alGenSources(1, &s);
        if (Al().alGetError() != AL_NO_ERROR) return 0;
        ++sourceCount_;
        // Sounds are not placed in the world: every source sits at the listener.
        Al().alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        Al().alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        Al().alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        return s;
    }

    void StopAndFree(ALuint source) {
        Al().alSourceStop(source);
        Al().alSourcei(source, AL_BUFFER, 0);
        freeSources_.push_back(source);
    }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) {
            if (it->second.clip.lock() == clip) return it->second.id;
            Al().alDeleteBuffers(1, &it->second.id);  // a freed clip's address came back
            buffers_.erase(it);
        }
        Al().alGetError();
        ALuint id = 0;
        Al().alGenBuffers(1, &id);
        Al().alBufferData(id, AL_FORMAT_MONO16, clip->Samples().data(),
                     static_cast<ALsizei>(clip->SampleCount() * sizeof(std::int16_t)), clip->SampleRate());
        if (Al().alGetError() != AL_NO_ERROR) {
            LogWarning("audio: cannot upload clip '" + clip->Name() + "'");
            Al().alDeleteBuffers(1, &id);
            return 0;
        }
        buffers_[clip.get()] = Buffer{clip, id};
        return id;
    }

    void SweepBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                Al().alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void CheckError(const char* what) {
        const ALenum e = Al().alGetError();
        if (e != AL_NO_ERROR && !warnedError_) {
            LogWarning(std::string("audio: OpenAL error while ") + what);
            warnedError_ = true;
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    LPALCRENDERSAMPLESSOFT render_;
    OpenAlOptions options_;
    std::string name_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<Sound> oneShots_;
    std::vector<Fading> fading_;
    std::vector<ALuint> freeSources_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::size_t sourceCount_ = 0;
    VoiceId lastVoice_ = 0;
    int framesSinceSweep_ = 0;
    bool warnedSources_ = false;
    bool warnedError_ = false;
};

std::unique_ptr<AudioBackend> MakeWithContext(ALCdevice* device, const ALCint* attributes,
                                              LPALCRENDERSAMPLESSOFT render, const OpenAlOptions& options,
                                              std::string* error) {
    ALCcontext* context = Al().alcCreateContext(device, attributes);
    if (context == nullptr || Al().alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) Al().alcDestroyContext(context);
        Al().alcCloseDevice(device);
        if (error != nullptr) *error = "cannot create an OpenAL context";
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context, render, options);
}

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string* error, const OpenAlOptions& options) {
    // OpenAL Soft writes a page of its own errors to stderr when no device opens;
    // the game says it once in its log instead (a log level set by the user still holds).
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!Al().loaded) {
        if (error != nullptr) *error = Al().error;
        return nullptr;
    }
    ALCdevice* device = Al().alcOpenDevice(nullptr);
    if (device == nullptr) {
        if (error != nullptr) *error = "no audio device could be opened";
        return nullptr;
    }
    return MakeWithContext(device, nullptr, nullptr, options, error);
}

std::unique_ptr<AudioBackend> MakeOpenAlLoopbackBackend(int sampleRate, std::string* error,
                                                        const OpenAlOptions& options) {
#ifndef TRAINSIM_AL_LOOPBACK
    (void)sampleRate;
    (void)options;
    if (error != nullptr) *error = "ALC_SOFT_loopback is not available on this platform";
    return nullptr;
#else
    if (!Al().loaded) {
        if (error != nullptr) *error = Al().error;
        return nullptr;
    }
    if (Al().alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        if (error != nullptr) *error = "ALC_SOFT_loopback is not available";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(Al().alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(Al().alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || render == nullptr) {
        if (error != nullptr) *error = "ALC_SOFT_loopback functions are missing";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (device == nullptr) {
        if (error != nullptr) *error = "cannot open a loopback device";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, std::clamp(sampleRate, 8000, 192000), 0};
    return MakeWithContext(device, attributes, render, options, error);
#endif
}

bool RenderOpenAlLoopback(AudioBackend& backend, float* mono, int frames) {
    // The cast rejects other backends, such as the null one; an ordinary device backend passes it
    // but gets false from Render for lack of a render function.
    auto* al = dynamic_cast<OpenAlBackend*>(&backend);
    return al != nullptr && al->Render(mono, frames);
}

}  // namespace engine
