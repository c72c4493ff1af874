/*
 * Builds the game's sounds as sample buffers computed from tones, noise and filters, with fixed
 * seeds so that a clip comes out the same in every run. Each Make function fills one buffer, sets
 * its peak and returns it. Looping sounds use wrapping mixes and circular filters, while one-shot
 * sounds filter from silence and fade out with envelopes. The accessors at the end hand these
 * functions to deferred clips, so samples are computed when first needed and one clip per name is
 * shared. The name table leads to the same accessors, so looking a sound up by name and calling
 * its accessor give the same object.
 */
#include "platform/audio/SynthClips.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace engine {

using namespace synth;

namespace {

// ---- engines ------------------------------------------------------------------

/// A diesel engine loop: one exhaust thump per firing, cylinders a little
/// uneven, a crank hum, a noise bed and an optional turbo whine. Every periodic
/// part repeats a whole number of times per loop.
struct EngineRecipe {
    double loopSeconds;   ///< whole seconds
    int firingHz;         ///< firingHz × loopSeconds must be a multiple of kCylinders
    double resonanceHz;   ///< ring of each exhaust thump
    double pulseDecay;    ///< seconds
    double pulseNoise;    ///< share of noise in a thump
    // The levels here only matter relative to each other and to the thumps, because the finished
    // mix is normalised.
    double noiseLevel;
    double noiseCutoff;
    // Amplitude of the first hum harmonic; harmonic h gets humLevel / h.
    double humLevel;
    // Whole hertz over whole seconds gives whole cycles, so the whine meets itself at the seam.
    int whineHz;
    double whineLevel;
    // Low-pass over the whole mix, so the noise bed passes through both this and noiseCutoff.
    double toneCutoff;
    double lowCut;
    // Fixes the noise sequence. The pulses, gains and jitter draw from one source in turn, so
    // adding or reordering a draw changes everything after it.
    std::uint32_t seed;
};

constexpr int kCylinders = 6;

// One thump: a sine at the resonance plus noise, under an exponential decay. The buffer spans six
// decay times, where the level is down to e^-6, about 0.0025, so cutting it there is not heard.
// For kSlow that is 0.054 s, or 2381 samples.
Buffer ExhaustPulse(const EngineRecipe& r, Noise& noise) {
    Buffer pulse(SampleCount(r.pulseDecay * 6.0));
    // Maps noise from [-1, 1) to a starting phase in [0, 1) of a turn, so the pulse variants
    // differ in shape.
    const double phase = (noise.Next() + 1.0) * 0.5;
    for (std::size_t i = 0; i < pulse.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The 0.8 ms ramp, about 35 samples, starts the thump at zero whatever its phase; without
        // it a random phase would begin with a step.
        const double rise = std::min(1.0, t / 0.0008);
        const double body = std::sin(kTwoPi * (r.resonanceHz * t + phase));
        pulse[i] = static_cast<float>(rise * std::exp(-t / r.pulseDecay) * (body + r.pulseNoise * noise.Next()));
    }
    return pulse;
}

// Lays the thumps evenly round the loop with small random shifts, adds hum, whine and noise bed,
// then filters and levels the sum. Anything added here must fit the loop a whole number of times
// or be mixed with wrap, or the seam will click.
Buffer MakeEngineLoop(const EngineRecipe& r) {
    Buffer loop = Silence(r.loopSeconds);
    const std::size_t n = loop.size();
    Noise noise(r.seed);

    // One fixed gain per cylinder, between 0.8 and 1.0, repeated every six firings. This gives the
    // uneven beat, and it only continues across the seam when the number of firings is a multiple
    // of six.
    double cylinderGain[kCylinders];
    for (double& g : cylinderGain) g = 0.8 + 0.2 * std::abs(noise.Next());
    std::vector<Buffer> pulses;
    for (int v = 0; v < 4; ++v) pulses.push_back(ExhaustPulse(r, noise));

    const int firings = static_cast<int>(std::lround(r.firingHz * r.loopSeconds));
    const double jitter = 0.0003 * kSampleRate;
    for (int k = 0; k < firings; ++k) {
        // Even spacing plus up to 13 samples of jitter either way. With kIdle, 150 firings share
        // 44100 samples, so they lie 294 apart.
        const double at = static_cast<double>(k) * n / firings + jitter * noise.Next();
        // The first firing can land slightly before zero. Adding n before fmod brings it to the
        // end of the loop and keeps the value non-negative for the unsigned cast.
        const auto offset = static_cast<std::size_t>(std::fmod(at + n, static_cast<double>(n)));
        const double gain = cylinderGain[k % kCylinders] * (1.0 + 0.05 * noise.Next());
        MixInto(loop, pulses[static_cast<std::size_t>(k) % pulses.size()], offset, gain, /*wrap=*/true);
    }

    // Crank hum: harmonics of half the firing rate.
    const double crank = r.firingHz / 2.0;
    // The hum's base is half the firing rate, so it needs an even number of firings per loop; a
    // multiple of six ensures that. For kSlow, 27 Hz over 2 s is 54 cycles.
    for (int h = 1; h <= 6; ++h) {
        AddSteadySine(loop, crank * h, r.humLevel / h, kTwoPi * std::abs(noise.Next()));
    }
    // The pitch wobble runs at one cycle per loop, so it too ends where it began. A zero level, as
    // in kIdle, skips the whine.
    if (r.whineLevel > 0.0) AddSteadySine(loop, r.whineHz, r.whineLevel, 0.0, 1.0 / r.loopSeconds, 25.0);

    // A seed derived from the recipe's gives the bed a sequence of its own, apart from the one
    // used for the thumps.
    Buffer bed = WhiteNoise(n, r.noiseLevel, r.seed * 7u + 1u);
    Biquad::LowPass(r.noiseCutoff).ApplyCircular(bed);
    MixInto(loop, bed, 0, 1.0, true);

    Biquad::LowPass(r.toneCutoff).ApplyCircular(loop);
    Biquad::HighPass(r.lowCut).ApplyCircular(loop);
    // Bringing the peak to 1 first makes the saturation equally strong whatever the recipe's
    // levels. The last normalise then sets the clip's loudness.
    Normalize(loop, 1.0);
    Saturate(loop, 1.3);
    Normalize(loop, 0.7);
    return loop;
}

// The idle loop is recorded five times fast (it is played at pitch 0.2): every
// frequency and time below is the heard one scaled by five.
const EngineRecipe kIdle{1.0, 150, 450.0, 0.0024, 0.35, 0.15, 3000.0, 0.25, 0, 0.0, 7500.0, 120.0, 11u};
// 54 Hz over 2 s is 108 firings, or 18 rounds of six cylinders. Changing the rate or the length
// must keep this whole.
const EngineRecipe kSlow{2.0, 54, 140.0, 0.009, 0.45, 0.25, 900.0, 0.2, 1400, 0.03, 2200.0, 25.0, 23u};
const EngineRecipe kFast{2.0, 84, 190.0, 0.006, 0.55, 0.35, 1500.0, 0.15, 2350, 0.08, 3500.0, 25.0, 37u};

// ---- brake and horn -----------------------------------------------------------

Buffer MakeBrakeLoop() {
    Buffer loop = Silence(2.0);
    const std::size_t n = loop.size();
    // In a 2 s loop all the tones and wobbles have whole hertz and so complete whole cycles.
    AddSteadySine(loop, 2637.0, 0.5, 0.0, 5.0, 12.0);
    AddSteadySine(loop, 3951.0, 0.25, 1.0, 7.0, 20.0);
    AddSteadySine(loop, 5274.0, 0.12, 2.0, 5.0, 25.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Swings between 0.44 and 1.0. The rates 1.5 and 11 Hz give 3 and 22 cycles in 2 s, so the
        // flutter also loops. It is applied before the noise is mixed in, so hiss and grind stay
        // steady.
        const double flutter = 0.72 + 0.2 * std::sin(kTwoPi * 1.5 * t) + 0.08 * std::sin(kTwoPi * 11.0 * t);
        loop[i] = static_cast<float>(loop[i] * flutter);
    }
    Buffer hiss = WhiteNoise(n, 0.5, 101u);
    Biquad::BandPass(3000.0, 4.0).ApplyCircular(hiss);
    MixInto(loop, hiss, 0, 1.0, true);
    Buffer grind = WhiteNoise(n, 0.35, 103u);
    Biquad::LowPass(250.0).ApplyCircular(grind);
    MixInto(loop, grind, 0, 1.0, true);
    Normalize(loop, 1.0);
    Saturate(loop, 1.0);
    Normalize(loop, 0.5);
    return loop;
}

Buffer MakeHorn() {
    constexpr double kLength = 3.5;
    Buffer horn = Silence(kLength);
    const Envelope env{0.06, 0.0, 0.3};
    const double tones[2] = {311.0, 370.0};
    const double vibrato[2] = {5.3, 4.7};
    for (int k = 0; k < 2; ++k) {
        std::vector<Partial> reed;
        for (int h = 1; h <= 14; ++h) {
            const double f = tones[k] * h;
            // Lifts harmonics near 1100 Hz by up to 2.5 times. For the 311 Hz reed the fourth
            // harmonic, 1244 Hz, gets about 2.38 and so an amplitude near 0.6, while the first
            // gets about 1.12.
            const double formant = 1.0 + 1.5 * std::exp(-std::pow((f - 1100.0) / 500.0, 2.0));
            reed.push_back(Partial{static_cast<double>(h), formant / h, 1.0});
        }
        Note note;
        note.length = kLength;
        note.frequency = tones[k];
        note.amplitude = 0.3;
        note.envelope = env;
        note.vibratoHz = vibrato[k];
        note.vibratoDepth = 0.002;
        note.scoop = 0.035;
        note.scoopTime = 0.06;
        AddNote(horn, note, reed);
    }
    Buffer breath = WhiteNoise(horn.size(), 0.25, 211u);
    Biquad::BandPass(1500.0, 1.5).Apply(breath);
    // Shaped after filtering with the horn's own envelope, so the breath swells and fades together
    // with the reeds.
    ApplyEnvelope(breath, env);
    MixInto(horn, breath, 0, 1.0, false);
    Normalize(horn, 1.0);
    Saturate(horn, 1.5);
    Normalize(horn, 0.8);
    return horn;
}

// ---- jingles and clicks -------------------------------------------------------

const std::vector<Partial> kBell{{1.0, 1.0, 1.0}, {2.0, 0.35, 1.6}, {3.0, 0.12, 2.2}, {4.16, 0.07, 3.0}, {5.43, 0.03, 4.0}};
const std::vector<Partial> kBrass{{1.0, 1.0, 1.0}, {2.0, 0.25, 1.0}, {3.0, 0.45, 1.0}, {4.0, 0.1, 1.0}, {5.0, 0.2, 1.0}, {7.0, 0.1, 1.0}};

// All parameters are doubles, so a swapped pair compiles unnoticed: the order is start, frequency,
// length, decay, amplitude.
Note BellNote(double start, double frequency, double length, double decay, double amplitude) {
    Note n;
    n.start = start;
    n.frequency = frequency;
    n.length = length;
    n.amplitude = amplitude;
    n.envelope = Envelope{0.004, decay, 0.05};
    return n;
}

Buffer Finish(Buffer b, double peak) {
    Normalize(b, peak);
    return b;
}

// The closing chord ends at 0.33 + 1.1 = 1.43 s, inside the 1.5 s buffer. A longer note would lose
// its release and stop abruptly.
Buffer MakeJingleWon() {
    Buffer b = Silence(1.5);
    AddNote(b, BellNote(0.00, 523.25, 0.45, 0.25, 0.35), kBell);
    AddNote(b, BellNote(0.11, 659.26, 0.45, 0.25, 0.35), kBell);
    AddNote(b, BellNote(0.22, 783.99, 0.45, 0.25, 0.35), kBell);
    AddNote(b, BellNote(0.33, 1046.5, 1.1, 0.45, 0.4), kBell);
    AddNote(b, BellNote(0.33, 659.26, 1.1, 0.45, 0.18), kBell);
    AddNote(b, BellNote(0.33, 783.99, 1.1, 0.45, 0.18), kBell);
    return Finish(std::move(b), 0.75);
}

Buffer MakeJingleLost() {
    Buffer b = Silence(1.95);
    const double pitches[4] = {392.0, 369.99, 349.23, 329.63};
    for (int i = 0; i < 4; ++i) {
        Note n;
        n.start = 0.32 * i;
        n.frequency = pitches[i];
        n.amplitude = 0.35;
        const bool last = i == 3;
        // Notes start 0.32 s apart and last 0.3 s, so they stay separate. The last ends at 0.96 +
        // 0.95 = 1.91 s.
        n.length = last ? 0.95 : 0.3;
        n.envelope = Envelope{0.03, 0.0, last ? 0.35 : 0.08};
        n.vibratoHz = 5.5;
        n.vibratoDepth = last ? 0.012 : 0.0;
        AddNote(b, n, kBrass);
    }
    // Filtering changes the peak, so it has to come before Finish.
    Biquad::LowPass(2000.0).Apply(b);
    return Finish(std::move(b), 0.7);
}

Buffer MakeJingleStart() {
    Buffer b = Silence(0.9);
    AddNote(b, BellNote(0.00, 523.25, 0.3, 0.15, 0.35), kBell);
    AddNote(b, BellNote(0.12, 783.99, 0.3, 0.15, 0.35), kBell);
    AddNote(b, BellNote(0.24, 1046.5, 0.65, 0.3, 0.4), kBell);
    return Finish(std::move(b), 0.7);
}

Buffer MakeJingleLevelEnd() {
    Buffer b = Silence(2.0);
    std::vector<Partial> chime = kBell;
    // Adds a tone an octave below each note that fades more slowly than the rest.
    chime.push_back(Partial{0.5, 0.2, 0.8});
    AddNote(b, BellNote(0.00, 783.99, 1.0, 0.5, 0.35), chime);
    AddNote(b, BellNote(0.35, 659.26, 1.0, 0.5, 0.35), chime);
    AddNote(b, BellNote(0.70, 523.25, 1.3, 0.6, 0.35), chime);
    return Finish(std::move(b), 0.7);
}

// The envelope comes last so that the burst starts and ends at zero even while the filter is still
// ringing.
Buffer NoiseBurst(double length, const Envelope& env, const Biquad& filter, std::uint32_t seed) {
    Buffer burst = WhiteNoise(SampleCount(length), 1.0, seed);
    filter.Apply(burst);
    ApplyEnvelope(burst, env);
    return burst;
}

Buffer MakeButtonClick() {
    Buffer b = Silence(0.04);
    Note tick;
    tick.frequency = 2200.0;
    tick.length = 0.04;
    tick.amplitude = 0.5;
    tick.envelope = Envelope{0.0005, 0.004, 0.005};
    AddNote(b, tick, {{1.0, 1.0, 1.0}, {1.5, 0.4, 1.5}});
    MixInto(b, NoiseBurst(0.008, Envelope{0.0003, 0.0015, 0.002}, Biquad::HighPass(3000.0), 307u), 0, 0.3, false);
    return Finish(std::move(b), 0.6);
}

Buffer MakeToyEngine() {
    Buffer loop = Silence(2.0);
    const std::size_t n = loop.size();
    const double gains[4] = {1.0, 0.6, 0.85, 0.6};
    for (int k = 0; k < 8; ++k) {
        // Each chuff has its own seed, so the eight differ. They start 0.25 s apart and last 0.18
        // s, and the four gains run through twice per loop.
        const Buffer chuff = NoiseBurst(0.18, Envelope{0.006, 0.05, 0.03}, Biquad::BandPass(1100.0, 0.9), 401u + k);
        MixInto(loop, chuff, n * k / 8, gains[k % 4], true);
    }
    for (double at : {0.0, 0.13, 1.0, 1.13}) {
        Buffer click = Silence(0.03);
        Note tick;
        tick.frequency = 3200.0;
        tick.length = 0.03;
        tick.amplitude = 0.3;
        tick.envelope = Envelope{0.0005, 0.003, 0.005};
        AddNote(click, tick, {{1.0, 1.0, 1.0}});
        MixInto(loop, click, SampleCount(at), 1.0, true);
    }
    Biquad::LowPass(6000.0).ApplyCircular(loop);
    Normalize(loop, 0.6);
    return loop;
}

/// Adds a note to a loop: a tail that runs past the end comes round at the start.
void AddLoopNote(Buffer& loop, Note note, const std::vector<Partial>& partials) {
    Buffer voice = Silence(note.length);
    const std::size_t offset = SampleCount(note.start);
    // The start now lives in the mix offset; leaving it in the note would delay it twice. In the
    // menu tune the last melody note starts at 7.75 s and lasts 0.3 s, so its final 0.05 s sounds
    // at the loop's start.
    note.start = 0.0;
    AddNote(voice, note, partials);
    MixInto(loop, voice, offset, 1.0, true);
}

/// A four-bar loop of four beats a bar: each bar's chord (root for the bass,
/// then the triad above) with plucked bass, bell chords and an eight-note
/// melody over the triad (`melody` picks the chord note, 1 … 3, an octave up).
Buffer MakeLoopTune(double kBeat, const double (&chords)[4][4], const int (&melody)[4][8]) {
    // Sixteen beats: 8 s at 0.5 s a beat and 9.6 s at 0.6. The lengths declared for the music
    // clips below must follow a change of tempo.
    Buffer loop = Silence(16 * kBeat);
    const std::vector<Partial> pluck{{1.0, 1.0, 1.0}, {2.0, 0.5, 1.5}, {3.0, 0.2, 2.0}};
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * kBeat;
        for (int beat : {0, 2}) {
            Note bass = BellNote(barStart + beat * kBeat, chords[bar][0], 0.9 * kBeat, 0.25, 0.3);
            AddLoopNote(loop, bass, pluck);
        }
        for (int beat : {1, 3}) {
            for (int k = 1; k <= 3; ++k) {
                AddLoopNote(loop, BellNote(barStart + beat * kBeat, chords[bar][k], 0.8 * kBeat, 0.2, 0.08), kBell);
            }
        }
        for (int step = 0; step < 8; ++step) {
            // Index 0 would pick the bass root, so melody entries stay within 1 to 3. An entry of
            // 1 in the menu tune's first bar gives 2 × 261.63 = 523.26 Hz.
            const double pitch = 2.0 * chords[bar][melody[bar][step]];
            AddLoopNote(loop, BellNote(barStart + step * kBeat / 2, pitch, 0.6 * kBeat, 0.15, 0.14), kBell);
        }
    }
    Normalize(loop, 0.6);
    return loop;
}

Buffer MakeMenuMusic() {
    // 120 beats a minute; C, A minor, F, G.
    const double chords[4][4] = {{130.81, 261.63, 329.63, 392.00},
                                 {110.00, 220.00, 261.63, 329.63},
                                 {87.31, 174.61, 220.00, 261.63},
                                 {98.00, 196.00, 246.94, 293.66}};
    const int melody[4][8] = {{1, 2, 3, 2, 1, 3, 2, 3}, {1, 2, 3, 2, 3, 2, 1, 2},
                              {1, 3, 2, 3, 1, 2, 3, 2}, {3, 2, 1, 2, 3, 2, 3, 1}};
    return MakeLoopTune(0.5, chords, melody);
}

Buffer MakeGarageMusic() {
    // The workshop's tune: 100 beats a minute; F, D minor, B flat, C.
    const double chords[4][4] = {{87.31, 174.61, 220.00, 261.63},
                                 {73.42, 146.83, 174.61, 220.00},
                                 {116.54, 233.08, 293.66, 349.23},
                                 {130.81, 261.63, 329.63, 392.00}};
    const int melody[4][8] = {{3, 2, 1, 2, 3, 3, 2, 1}, {1, 2, 3, 3, 2, 1, 2, 3},
                              {2, 1, 2, 3, 1, 1, 2, 3}, {3, 3, 2, 1, 2, 3, 2, 1}};
    return MakeLoopTune(0.6, chords, melody);
}

Buffer MakeSteamWhistle() {
    constexpr double kLength = 3.0;
    Buffer whistle = Silence(kLength);
    const Envelope env{0.12, 0.0, 0.35};
    for (double pipe : {440.0, 554.37, 659.25}) {
        Note note;
        note.length = kLength;
        note.frequency = pipe;
        note.amplitude = 0.25;
        note.envelope = env;
        note.vibratoHz = 6.0;
        note.vibratoDepth = 0.003;
        note.scoop = 0.06;
        note.scoopTime = 0.15;
        AddNote(whistle, note, {{1.0, 1.0, 1.0}, {2.0, 0.12, 1.0}, {3.0, 0.05, 1.0}});
    }
    Buffer steam = WhiteNoise(whistle.size(), 0.6, 503u);
    Biquad::BandPass(2500.0, 0.8).Apply(steam);
    // The steam rises in 0.03 s against 0.12 s for the pipes, so the hiss leads the tone.
    ApplyEnvelope(steam, Envelope{0.03, 0.0, 0.4});
    MixInto(whistle, steam, 0, 1.0, false);
    return Finish(std::move(whistle), 0.75);
}

/// The clip `name`, made by `make` the first time its samples are read, and one
/// copy of it for the whole run. `seconds` is the length `make` gives.
template <typename Make>
std::shared_ptr<AudioClip> Shared(const char* name, double seconds, Make make) {
    // The sample count is handed over before `make` has run, so `seconds` must be kept equal to
    // the buffer length `make` returns.
    return AudioClip::Deferred(name, kSampleRate, SampleCount(seconds), std::move(make));
}

}  // namespace

// The function-local static creates the clip on the first call and keeps a reference, so it
// outlives its users' copies. Commas in a `make` lambda must sit inside parentheses, since braces
// do not stop the preprocessor from splitting the argument.
#define TRAINSIM_SHARED_CLIP(Name, seconds, make)                                 \
    std::shared_ptr<AudioClip> SynthClips::Name() {                                \
        static const std::shared_ptr<AudioClip> clip = Shared(#Name, seconds, make); \
        return clip;                                                               \
    }

TRAINSIM_SHARED_CLIP(EngineIdle, kIdle.loopSeconds, [] { return MakeEngineLoop(kIdle); })
TRAINSIM_SHARED_CLIP(EngineSlow, kSlow.loopSeconds, [] { return MakeEngineLoop(kSlow); })
TRAINSIM_SHARED_CLIP(EngineFast, kFast.loopSeconds, [] { return MakeEngineLoop(kFast); })
TRAINSIM_SHARED_CLIP(BrakeSqueal, 2.0, MakeBrakeLoop)
TRAINSIM_SHARED_CLIP(BrakeSquealOnce, 1.6, [] {
    Buffer b = MakeBrakeLoop();
    // Cutting the 2 s loop at 1.6 s leaves an arbitrary last sample. The envelope hides this by
    // fading out from 1.0 s, and fades in over 0.08 s.
    b.resize(SampleCount(1.6));
    ApplyEnvelope(b, Envelope{0.08, 0.0, 0.6});
    return b;
})
TRAINSIM_SHARED_CLIP(Horn, 3.5, MakeHorn)
TRAINSIM_SHARED_CLIP(JingleWon, 1.5, MakeJingleWon)
TRAINSIM_SHARED_CLIP(JingleLost, 1.95, MakeJingleLost)
TRAINSIM_SHARED_CLIP(JingleStart, 0.9, MakeJingleStart)
TRAINSIM_SHARED_CLIP(JingleLevelEnd, 2.0, MakeJingleLevelEnd)
TRAINSIM_SHARED_CLIP(ButtonClick, 0.04, MakeButtonClick)
TRAINSIM_SHARED_CLIP(ToyEngine, 2.0, MakeToyEngine)
TRAINSIM_SHARED_CLIP(MenuMusic, 8.0, MakeMenuMusic)
TRAINSIM_SHARED_CLIP(GarageMusic, 9.6, MakeGarageMusic)
TRAINSIM_SHARED_CLIP(SteamWhistle, 3.0, MakeSteamWhistle)

#undef TRAINSIM_SHARED_CLIP

namespace {

using Factory = std::shared_ptr<AudioClip> (*)();

// Holds functions rather than clips, so building the table creates no clip. A new sound needs an
// entry here as well as its accessor, or it cannot be found by name. std::less<> lets a
// string_view be looked up without making a std::string.
const std::map<std::string, Factory, std::less<>>& Factories() {
    static const std::map<std::string, Factory, std::less<>> factories{
        {"EngineIdle", &SynthClips::EngineIdle},         {"EngineSlow", &SynthClips::EngineSlow},
        {"EngineFast", &SynthClips::EngineFast},         {"BrakeSqueal", &SynthClips::BrakeSqueal},
        {"BrakeSquealOnce", &SynthClips::BrakeSquealOnce}, {"Horn", &SynthClips::Horn},
        {"JingleWon", &SynthClips::JingleWon},           {"JingleLost", &SynthClips::JingleLost},
        {"JingleStart", &SynthClips::JingleStart},       {"JingleLevelEnd", &SynthClips::JingleLevelEnd},
        {"ButtonClick", &SynthClips::ButtonClick},       {"ToyEngine", &SynthClips::ToyEngine},
        {"MenuMusic", &SynthClips::MenuMusic},           {"GarageMusic", &SynthClips::GarageMusic},           {"SteamWhistle", &SynthClips::SteamWhistle},
    };
    return factories;
}

}  // namespace

// Sorted, because the names come from the map's order. The list is built once, and the reference
// stays valid afterwards.
const std::vector<std::string>& SynthClips::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, factory] : Factories()) out.push_back(name);
        return out;
    }();
    return names;
}

// Matches the exact, case-sensitive name and returns null for an unknown one.
std::shared_ptr<const AudioClip> SynthClips::ByName(std::string_view name) {
    const auto& factories = Factories();
    const auto f = factories.find(name);
    return f == factories.end() ? nullptr : f->second();
}

}  // namespace engine
