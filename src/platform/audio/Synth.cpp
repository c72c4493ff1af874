/*
 * Synthesises sound into mono float buffers. Notes, steady tones and noise are generated sample by
 * sample, then shaped in place by filters, envelopes, saturation and peak scaling, and combined
 * with MixInto. Generators that take a buffer add to its contents, so several can be layered, and
 * a buffer passed in keeps its length. Times in seconds are turned into samples through
 * kSampleRate.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

double SmoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

}  // namespace

std::size_t SampleCount(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

Buffer Silence(double seconds) { return Buffer(SampleCount(seconds), 0.0f); }

// Multiplies a smooth rise, an exponential fall that starts after the attack, and a smooth tail
// that reaches 0 at length. With attack 0.1, decay 0.5, release 0.2 and length 1, t = 0.9 gives 1
// * exp(-1.6) * 0.5, about 0.10. A part set to 0 is left out.
double Envelope::At(double t, double length) const {
    if (t < 0.0 || t >= length) return 0.0;
    const double rise = attack > 0.0 ? SmoothStep(t / attack) : 1.0;
    const double fall = decay > 0.0 && t > attack ? std::exp(-(t - attack) / decay) : 1.0;
    const double tail = release > 0.0 ? SmoothStep((length - t) / release) : 1.0;
    return rise * fall * tail;
}

namespace {

/// Exponential decay of an envelope, stepped one sample at a time.
class Decay {
public:
    Decay(double attack, double seconds)
        : attack_(attack), seconds_(seconds), step_(seconds > 0.0 ? std::exp(-1.0 / (seconds * kSampleRate)) : 1.0) {}
    /// The decay factor at sample time `t`; call for consecutive samples.
    double Next(double t) {
        if (seconds_ <= 0.0 || t <= attack_) return 1.0;
        // The first call past the attack computes the exact value; later ones multiply by a fixed
        // step, which saves an exp per sample but drifts from t if a sample is skipped.
        value_ = started_ ? value_ * step_ : std::exp(-(t - attack_) / seconds_);
        started_ = true;
        return value_;
    }

private:
    double attack_;
    double seconds_;
    double step_;
    double value_ = 1.0;
    bool started_ = false;
};

}  // namespace

void AddNote(Buffer& buffer, const Note& note, const std::vector<Partial>& partials) {
    const std::size_t first = SampleCount(note.start);
    if (first >= buffer.size()) return;
    const std::size_t count = std::min(SampleCount(note.length), buffer.size() - first);
    const double nyquist = 0.45 * kSampleRate;
    const Envelope& env = note.envelope;
    const bool bent = note.scoop != 0.0 || note.vibratoDepth != 0.0;

    // Partials at whole multiples of the fundamental are read off one sine by the
    // recurrence sin(kφ) = 2cos(φ)·sin((k−1)φ) − sin((k−2)φ); others turn their own
    // phasor (or keep their own phase when the pitch bends).
    struct Voice {
        double amplitude;
        double ratio;
        int harmonic;  ///< 0: not a whole multiple
        Decay decay;
        double sin = 0.0, cos = 1.0;        ///< phasor of a partial of its own
        double stepSin = 0.0, stepCos = 1.0;
        double phase = 0.0;
    };
    std::vector<Voice> voices;
    int maxHarmonic = 0;
    for (const Partial& p : partials) {
        // Partials near or above half the sample rate would fold back as false lower tones, so
        // they are left out; the test uses the unbent pitch.
        if (p.ratio * note.frequency >= nyquist) continue;
        const double whole = std::round(p.ratio);
        const bool isWhole = whole >= 1.0 && whole <= 32.0 && std::abs(p.ratio - whole) < 1e-9;
        const int harmonic = isWhole ? static_cast<int>(whole) : 0;
        maxHarmonic = std::max(maxHarmonic, harmonic);
        const double decaySeconds = env.decay > 0.0 && p.decayScale > 0.0 ? env.decay / p.decayScale : env.decay;
        Voice v{p.amplitude, p.ratio, harmonic, Decay(env.attack, decaySeconds)};
        const double step = kTwoPi * note.frequency * p.ratio / kSampleRate;
        v.stepSin = std::sin(step);
        v.stepCos = std::cos(step);
        voices.push_back(v);
    }
    if (voices.empty()) return;

    std::vector<double> sines(static_cast<std::size_t>(maxHarmonic) + 1, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double bend = 1.0;  // scoop and vibrato, shared by every partial
        if (note.scoop != 0.0) bend *= 1.0 - note.scoop * std::exp(-t / note.scoopTime);
        if (note.vibratoDepth != 0.0) bend *= 1.0 + note.vibratoDepth * std::sin(kTwoPi * note.vibratoHz * t);
        const double step = kTwoPi * note.frequency * bend / kSampleRate;

        if (maxHarmonic > 0) {
            sines[1] = std::sin(phase);
            const double twoCos = 2.0 * std::cos(phase);
            for (int k = 2; k <= maxHarmonic; ++k) sines[k] = twoCos * sines[k - 1] - sines[k - 2];
        }
        // Decay is left out here because each partial has its own. The release is measured from
        // the note's full length, so a note cut by the buffer's end is not faded early.
        const double shape = (env.attack > 0.0 ? SmoothStep(t / env.attack) : 1.0) *
                             (env.release > 0.0 ? SmoothStep((note.length - t) / env.release) : 1.0);
        double sum = 0.0;
        for (Voice& v : voices) {
            double value;
            if (v.harmonic > 0) {
                value = sines[static_cast<std::size_t>(v.harmonic)];
            } else if (!bent) {
                value = v.sin;
                // Rotates the phasor by one fixed step; the new sine waits in s because the cosine
                // still needs the old one.
                const double s = v.sin * v.stepCos + v.cos * v.stepSin;
                v.cos = v.cos * v.stepCos - v.sin * v.stepSin;
                v.sin = s;
            } else {
                value = std::sin(v.phase);
                // Each bent partial wraps its own phase, since wrapping the shared one would make
                // a non-whole ratio jump.
                v.phase += step * v.ratio;
                if (v.phase > kTwoPi) v.phase -= kTwoPi;
            }
            sum += v.amplitude * v.decay.Next(t) * value;
        }
        buffer[first + i] += static_cast<float>(note.amplitude * shape * sum);
        // Phase is accumulated, not computed from t, so a changing pitch leaves no jumps. Taking
        // off a full turn does not alter whole multiples.
        phase += step;
        if (phase > kTwoPi) phase -= kTwoPi;
    }
}

void AddSteadySine(Buffer& buffer, double frequency, double amplitude, double phase, double wobbleHz,
                   double wobbleDepthHz) {
    // Turns a swing in Hz into a phase swing in radians: a depth of 2 Hz at a wobble rate of 0.5
    // Hz gives 4, and the pitch then moves 2 Hz either way.
    const double wobble = wobbleHz > 0.0 ? wobbleDepthHz / wobbleHz : 0.0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double angle = kTwoPi * frequency * t + wobble * std::sin(kTwoPi * wobbleHz * t) + phase;
        buffer[i] += static_cast<float>(amplitude * std::sin(angle));
    }
}

// A xorshift generator: the same starting state repeats the same noise, and the state must not be
// 0, as it would stay there. The result is scaled to [-1, 1]; a state of 2147483648 gives 0.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

Buffer WhiteNoise(std::size_t count, double amplitude, std::uint32_t seed) {
    Noise noise(seed);
    Buffer out(count);
    for (float& s : out) s = static_cast<float>(amplitude * noise.Next());
    return out;
}

// Dividing by a0 here lets Run skip that division. The gain is 1 at 0 Hz. cutoffHz must lie
// between 0 and half the sample rate, and q above 0.
Biquad Biquad::LowPass(double cutoffHz, double q) {
    const double w = kTwoPi * cutoffHz / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 - c) / 2.0 / a0;
    f.b1_ = (1.0 - c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double cutoffHz, double q) {
    const double w = kTwoPi * cutoffHz / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 + c) / 2.0 / a0;
    f.b1_ = -(1.0 + c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

// Gain is 1 at the centre and 0 at both ends of the spectrum; a higher q narrows the band.
Biquad Biquad::BandPass(double centreHz, double q) {
    const double w = kTwoPi * centreHz / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = alpha / a0;
    f.b1_ = 0.0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2.0 * std::cos(w) / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

namespace {

struct BiquadState {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// With write false only the state advances and the samples stay as they are. State carries over
// between calls, which ApplyCircular relies on.
template <typename Coeffs>
void Run(const Coeffs& k, Buffer& buffer, BiquadState& s, bool write) {
    for (float& sample : buffer) {
        const double x = sample;
        const double y = k.b0 * x + k.b1 * s.x1 + k.b2 * s.x2 - k.a1 * s.y1 - k.a2 * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        if (write) sample = static_cast<float>(y);
    }
}

struct Coeffs {
    double b0, b1, b2, a1, a2;
};

}  // namespace

void Biquad::Apply(Buffer& buffer) const {
    BiquadState s;
    Run(Coeffs{b0_, b1_, b2_, a1_, a2_}, buffer, s, true);
}

void Biquad::ApplyCircular(Buffer& buffer) const {
    // Two silent passes bring the filter to the state it has at the loop's end;
    // the written pass then starts from that state, so the end meets the start.
    BiquadState s;
    const Coeffs k{b0_, b1_, b2_, a1_, a2_};
    Run(k, buffer, s, false);
    Run(k, buffer, s, false);
    Run(k, buffer, s, true);
}

// With wrap, samples past the end return to the start: in a target of 100, offset 90 and i = 25
// land on index 15. Without it they are dropped.
void MixInto(Buffer& target, const Buffer& source, std::size_t offset, double gain, bool wrap) {
    if (target.empty()) return;
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::size_t j = offset + i;
        if (j >= target.size()) {
            if (!wrap) break;
            j %= target.size();
        }
        target[j] += static_cast<float>(gain * source[i]);
    }
}

void Normalize(Buffer& buffer, double peak) {
    float largest = 0.0f;
    for (float s : buffer) largest = std::max(largest, std::abs(s));
    if (largest <= 0.0f) return;
    const double scale = peak / largest;
    for (float& s : buffer) s = static_cast<float>(s * scale);
}

void Saturate(Buffer& buffer, double drive) {
    if (drive <= 0.0) return;
    // Makes full scale map to itself: with drive 2, 1 stays 1 while 0.5 rises to about 0.79.
    const double norm = 1.0 / std::tanh(drive);
    for (float& s : buffer) s = static_cast<float>(std::tanh(drive * s) * norm);
}

void ApplyEnvelope(Buffer& buffer, const Envelope& envelope) {
    // The envelope spans the whole buffer, so its release ends where the buffer does.
    const double length = static_cast<double>(buffer.size()) / kSampleRate;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = static_cast<float>(buffer[i] * envelope.At(static_cast<double>(i) / kSampleRate, length));
    }
}

}  // namespace engine::synth
