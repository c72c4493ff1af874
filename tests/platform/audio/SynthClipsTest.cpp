// The synthesised clips: loops without clicks, the horn's two tones, jingles that
// start and end in silence, and nothing clipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthClips.h"

using namespace engine;

namespace {

std::vector<double> AsDouble(const AudioClip& clip) {
    std::vector<double> out;
    for (std::int16_t s : clip.Samples()) out.push_back(s / 32768.0);
    return out;
}

/// Level of `frequency` in `s` (Goertzel), relative to a full-scale sine of 1.
double ToneLevel(const std::vector<double>& s, double frequency, int rate) {
    const double w = 2.0 * M_PI * frequency / rate;
    const double coeff = 2.0 * std::cos(w);
    double q1 = 0.0, q2 = 0.0;
    for (double x : s) {
        const double q0 = coeff * q1 - q2 + x;
        q2 = q1;
        q1 = q0;
    }
    const double power = q1 * q1 + q2 * q2 - coeff * q1 * q2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(s.size());
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

const char* const kLoops[] = {"EngineIdle", "EngineSlow", "EngineFast", "BrakeSqueal", "ToyEngine", "MenuMusic",
                              "GarageMusic"};
const char* const kOnce[] = {"BrakeSquealOnce", "Horn", "JingleWon", "JingleLost", "JingleStart", "JingleLevelEnd",
                             "ButtonClick", "SteamWhistle"};

}  // namespace

TEST(SynthClips, EveryNamedClipExistsIsAudibleAndNotClipped) {
    EXPECT_EQ(SynthClips::Names().size(), std::size(kLoops) + std::size(kOnce));
    for (const std::string& name : SynthClips::Names()) {
        const std::shared_ptr<const AudioClip> clip = SynthClips::ByName(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->SampleRate(), 44100);
        int peak = 0;
        int atFullScale = 0;
        for (std::int16_t s : clip->Samples()) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            atFullScale += std::abs(static_cast<int>(s)) >= 32767 ? 1 : 0;
        }
        EXPECT_GT(peak, 32768 / 4) << name << " is too quiet";
        EXPECT_EQ(atFullScale, 0) << name << " clips";
    }
    EXPECT_EQ(SynthClips::ByName("EngineIdle"), SynthClips::ByName("EngineIdle"));  // made once
    EXPECT_EQ(SynthClips::ByName("Whistle"), nullptr);
}

TEST(SynthClips, LoopsJoinWithoutAClick) {
    for (const char* name : kLoops) {
        const std::vector<double> s = AsDouble(*SynthClips::ByName(name));
        ASSERT_GT(s.size(), 1000u) << name;
        std::vector<double> steps;
        std::vector<double> bends;  // second differences show a kink even where the step is small
        for (size_t i = 2; i < s.size(); ++i) {
            steps.push_back(std::abs(s[i] - s[i - 1]));
            bends.push_back(std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
        }
        const size_t n = s.size();
        const double seamStep = std::abs(s[0] - s[n - 1]);
        const double seamBend = std::max(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), std::abs(s[1] - 2 * s[0] + s[n - 1]));
        EXPECT_LE(seamStep, Percentile(steps, 0.99)) << name;
        EXPECT_LE(seamBend, Percentile(bends, 0.99)) << name;
    }
}

TEST(SynthClips, OneShotsStartAndEndInSilence) {
    for (const char* name : kOnce) {
        const std::vector<double> s = AsDouble(*SynthClips::ByName(name));
        EXPECT_LT(std::abs(s.front()), 0.01) << name;
        EXPECT_LT(std::abs(s.back()), 0.01) << name;
    }
}

TEST(SynthClips, HornSoundsTwoTonesTogether) {
    const std::shared_ptr<const AudioClip> horn = SynthClips::ByName("Horn");
    std::vector<double> s = AsDouble(*horn);
    // The steady middle second.
    s = std::vector<double>(s.begin() + 44100, s.begin() + 88200);
    const double low = ToneLevel(s, 311.0, 44100);
    const double high = ToneLevel(s, 370.0, 44100);
    const double between = ToneLevel(s, 340.0, 44100);
    EXPECT_GT(low, 0.05);
    EXPECT_GT(high, 0.05);
    EXPECT_NEAR(low / high, 1.0, 0.5);
    EXPECT_LT(between, 0.1 * std::min(low, high));
}

TEST(SynthClips, FastEngineFiresFasterThanSlowEngine) {
    const double slow = 54.0, fast = 84.0;  // firing rates, Hz
    const auto slowClip = SynthClips::ByName("EngineSlow");
    const auto fastClip = SynthClips::ByName("EngineFast");
    const std::vector<double> slowS = AsDouble(*slowClip);
    const std::vector<double> fastS = AsDouble(*fastClip);
    // Each loop's firing rate shows as a strong line in its own clip and not in the other.
    EXPECT_GT(ToneLevel(slowS, slow, 44100), 3.0 * ToneLevel(slowS, fast, 44100));
    EXPECT_GT(ToneLevel(fastS, fast, 44100), 3.0 * ToneLevel(fastS, slow, 44100));
    EXPECT_DOUBLE_EQ(SynthClips::ByName("EngineIdle")->Duration(), 1.0);
    EXPECT_DOUBLE_EQ(slowClip->Duration(), 2.0);
}

namespace engine {
namespace {

TEST(SynthClips, EveryClipKnowsItsLengthBeforeItsSamplesAreMade) {
    // Length first (all a run without a sound device asks for), then the samples:
    // the announced length must be the one the synthesis gives.
    std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> made;
    for (const std::string& name : SynthClips::Names()) {
        auto clip = std::const_pointer_cast<AudioClip>(SynthClips::ByName(name));
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->SampleCount(), 0u) << name;
        made.emplace_back(name, clip);
    }
    for (const auto& [name, clip] : made) {
        const std::size_t announced = clip->SampleCount();
        const std::vector<std::int16_t>& samples = clip->Samples();
        EXPECT_TRUE(clip->HasSamples()) << name;
        EXPECT_EQ(samples.size(), announced) << name;
        // Not a padded stub: sound runs to near the end of the clip.
        std::size_t lastLoud = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(static_cast<int>(samples[i])) > 32) lastLoud = i;
        }
        EXPECT_GT(lastLoud, announced / 2) << name;
    }
}

}  // namespace
}  // namespace engine
