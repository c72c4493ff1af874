#pragma once
// Small building blocks for sounds made by code: tones with envelopes, noise
// and filters over float buffers in [-1, 1]. "Circular" operations treat the
// buffer as one period of a loop, so a buffer built only from them (with whole
// periods of every tone) loops without a click.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::synth {

using Buffer = std::vector<float>;

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

/// Number of samples in `seconds` (rounded).
std::size_t SampleCount(double seconds);
/// A silent buffer of `seconds`.
Buffer Silence(double seconds);

/// Attack / release envelope with an exponential decay in between: rises over
/// `attack` seconds (smoothly), then decays by e every `decay` seconds (0: holds),
/// and falls to zero over the last `release` seconds of the note.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.03;
    /// Level at `t` seconds into a note of `length` seconds.
    double At(double t, double length) const;
};

/// A harmonic of a tone: multiple of the fundamental, amplitude, and how much
/// faster it decays than the envelope (1: the same).
struct Partial {
    double ratio = 1.0;
    double amplitude = 1.0;
    double decayScale = 1.0;
};

/// Settings of one note added with AddNote.
struct Note {
    double start = 0.0;     ///< seconds
    double length = 0.5;    ///< seconds
    double frequency = 440.0;
    double amplitude = 0.5;
    Envelope envelope;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  ///< fraction of the frequency
    double scoop = 0.0;         ///< starts this fraction flat and glides up over `scoopTime`
    double scoopTime = 0.05;
};

/// Adds a note made of `partials` to `buffer` (samples past the end are dropped).
void AddNote(Buffer& buffer, const Note& note, const std::vector<Partial>& partials);

/// Adds a steady sine of `frequency` with a sinusoidal frequency wobble of
/// `wobbleHz` and ±`wobbleDepthHz`. With whole-number frequencies over a whole
/// number of seconds it fits the buffer as a loop.
void AddSteadySine(Buffer& buffer, double frequency, double amplitude, double phase = 0.0, double wobbleHz = 0.0,
                   double wobbleDepthHz = 0.0);

/// Deterministic white noise source (xorshift).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    /// Uniform in [-1, 1).
    float Next();

private:
    std::uint32_t state_;
};

/// A buffer of white noise of `count` samples scaled by `amplitude`.
Buffer WhiteNoise(std::size_t count, double amplitude, std::uint32_t seed);

/// Second-order filter (the usual "cookbook" biquads).
class Biquad {
public:
    static Biquad LowPass(double cutoffHz, double q = 0.707);
    static Biquad HighPass(double cutoffHz, double q = 0.707);
    static Biquad BandPass(double centreHz, double q);

    /// Filters the buffer from silence (for one-shot sounds).
    void Apply(Buffer& buffer) const;
    /// Filters the buffer as one period of a loop: the output wraps with no seam.
    void ApplyCircular(Buffer& buffer) const;

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
};

/// Adds `source` into `target` starting at sample `offset`, wrapping past the end
/// when `wrap` (loops), else dropping what falls outside.
void MixInto(Buffer& target, const Buffer& source, std::size_t offset, double gain, bool wrap);

/// Scales so that the largest absolute sample is `peak`.
void Normalize(Buffer& buffer, double peak);
/// Gentle saturation: tanh(drive · x) / tanh(drive).
void Saturate(Buffer& buffer, double drive);
/// Multiplies by `envelope` over the buffer's whole length.
void ApplyEnvelope(Buffer& buffer, const Envelope& envelope);

}  // namespace engine::synth
