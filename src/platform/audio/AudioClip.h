#pragma once
// A sound: mono 16-bit samples at a sample rate. Clips are made by code
// (SynthClips) or loaded from WAV files, and shared by the sources that play
// them (std::shared_ptr<const AudioClip>).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

/// Outcome of loading a clip: the clip, or an error text saying what was wrong.
struct ClipLoadResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
public:
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 192000;

    /// A clip of the given samples; the rate is clamped to [kMinSampleRate, kMaxSampleRate].
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

    /// A clip from samples in [-1, 1] (values outside are clipped).
    static std::shared_ptr<AudioClip> FromFloat(std::string name, int sampleRate, const std::vector<float>& samples);
    /// A clip of `sampleCount` samples in [-1, 1] that `make` gives the first time
    /// they are read (Samples()): the length is known without them, so a run with
    /// no sound device, which only times its sounds, never makes them. `make`'s
    /// result is cut or padded with silence to `sampleCount`.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleRate, std::size_t sampleCount,
                                               std::function<std::vector<float>()> make);

    /// Reads a RIFF/WAVE file: integer PCM of 8, 16, 24 or 32 bits or 32-bit float,
    /// any channel count (mixed down to mono). The clip is named after the file's
    /// stem. Bad, truncated or unsupported files give an error, never a clip.
    static ClipLoadResult LoadWav(const std::string& path);
    /// The same from bytes in memory; `name` names the clip.
    static ClipLoadResult ParseWav(const std::vector<std::uint8_t>& bytes, std::string name);

    /// Writes the clip as a mono 16-bit PCM WAV file; false (and `error`) on failure.
    bool SaveWav(const std::string& path, std::string* error = nullptr) const;

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    /// The samples (made now if the clip was deferred and this is the first read).
    const std::vector<std::int16_t>& Samples() const;
    std::size_t SampleCount() const { return sampleCount_; }
    /// False while a deferred clip's samples have not been made yet.
    bool HasSamples() const { return !make_; }
    /// Length in seconds when played at pitch 1.
    double Duration() const { return static_cast<double>(sampleCount_) / sampleRate_; }

private:
    std::string name_;
    int sampleRate_;
    mutable std::vector<std::int16_t> samples_;
    std::size_t sampleCount_ = 0;
    mutable std::function<std::vector<float>()> make_;  ///< set until a deferred clip's samples are made
};

}  // namespace engine
