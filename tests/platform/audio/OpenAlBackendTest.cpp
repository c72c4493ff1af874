// The OpenAL backend: opening a device (ALSOFT_DRIVERS=null in tests) and, through
// a loopback device, what the mix actually contains.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;
constexpr double kFrame = 1.0 / 60.0;
/// OpenAL Soft ramps a change of gain over one mixing update (up to 2048 samples
/// when rendering large blocks); levels are judged after it.
constexpr size_t kRampSamples = 4096;

/// A sine of whole-number frequency over whole seconds (loops cleanly).
std::shared_ptr<AudioClip> Sine(double frequency, double seconds, double amplitude = 0.5) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / kRate));
    }
    return AudioClip::FromFloat("sine", kRate, s);
}

double Rms(const std::vector<float>& s, size_t from = 0) {
    double sum = 0.0;
    for (size_t i = from; i < s.size(); ++i) sum += s[i] * s[i];
    return s.size() > from ? std::sqrt(sum / static_cast<double>(s.size() - from)) : 0.0;
}

/// Frequency from the upward swings through zero (with a margin against the
/// device's dither).
double Frequency(const std::vector<float>& s) {
    int crossings = 0;
    bool low = false;
    for (float v : s) {
        if (v < -0.05f) low = true;
        if (low && v > 0.05f) {
            ++crossings;
            low = false;
        }
    }
    return crossings * static_cast<double>(kRate) / static_cast<double>(s.size());
}

struct LoopbackTest : ::testing::Test {
    Engine engine;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
    OpenAlOptions options;

    void SetUp() override {
        std::string error;
        std::unique_ptr<AudioSystem> system = AudioSystem::CreateOpenAlLoopback(kRate, &error, options);
        ASSERT_NE(system, nullptr) << error;
        audio = &engine.AddSystem(std::move(system));
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        source = engine.Scenes().ActiveScene()->CreateObject("speaker")->AddComponent<AudioSource>();
        engine.Frame(kFrame);
    }
    /// The next `seconds` of the mix.
    std::vector<float> Listen(double seconds) {
        std::vector<float> mix;
        EXPECT_TRUE(audio->RenderMix(static_cast<int>(seconds * kRate), mix));
        return mix;
    }
};

/// The browser's device: clips still to be made start in later frames.
struct LaterClipsLoopbackTest : LoopbackTest {
    LaterClipsLoopbackTest() { options.makeClipsInLaterFrames = true; }
    /// A sine clip made only when first read; `made` counts the makings.
    static std::shared_ptr<AudioClip> DeferredSine(double frequency, int* made) {
        return AudioClip::Deferred("deferred sine", kRate, kRate, [frequency, made] {
            ++*made;
            std::vector<float> s(kRate);
            for (size_t i = 0; i < s.size(); ++i) {
                s[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / kRate));
            }
            return s;
        });
    }
};

}  // namespace

TEST(OpenAlDevice, OpensThroughTheNullDriverAndPlaysWithoutError) {
    ASSERT_STREQ(std::getenv("ALSOFT_DRIVERS"), "null") << "run through ctest";
    Engine engine;
    std::string error;
    AudioSystem& audio = engine.AddSystem(AudioSystem::CreateOpenAl(&error));
    EXPECT_TRUE(audio.IsReal()) << error;
    EXPECT_STRNE(audio.BackendName(), "null");

    engine.Scenes().Register("Test", [](Scene&) {});
    engine.Scenes().LoadScene("Test");
    auto* s = engine.Scenes().ActiveScene()->CreateObject("speaker")->AddComponent<AudioSource>();
    s->SetClip(Sine(440, 0.1));
    engine.Frame(kFrame);
    s->Play();
    s->PlayOneShot(Sine(660, 0.05));
    s->SetPitch(1.5f);
    for (int i = 0; i < 12; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(LoopbackTest, PlayingSourceIsHeardAtItsPitch) {
    source->SetClip(Sine(441, 1.0));
    source->SetLoop(true);
    source->Play();
    const std::vector<float> mix = Listen(0.5);
    EXPECT_GT(Rms(mix), 0.1);
    EXPECT_NEAR(Frequency(mix), 441.0, 10.0);

    source->SetPitch(2.0f);
    Listen(0.05);  // let the change settle
    EXPECT_NEAR(Frequency(Listen(0.5)), 882.0, 15.0);
}

TEST_F(LoopbackTest, MuteSilencesWithoutStoppingAndUnmuteBringsItBack) {
    source->SetClip(Sine(441, 1.0));
    source->SetLoop(true);
    source->Play();
    source->SetMute(true);
    EXPECT_LT(Rms(Listen(0.3), kRampSamples), 1e-3);
    EXPECT_TRUE(source->IsPlaying());
    source->SetMute(false);
    EXPECT_GT(Rms(Listen(0.3), kRampSamples), 0.1);
}

TEST_F(LoopbackTest, StopFadesToSilenceAndOnceClipsEndByThemselves) {
    source->SetClip(Sine(441, 1.0));
    source->SetLoop(true);
    source->Play();
    Listen(0.1);
    source->Stop();
    engine.Frame(kFrame);
    EXPECT_LT(Rms(Listen(0.2), kRampSamples), 1e-3);

    source->SetClip(Sine(441, 0.1));
    source->SetLoop(false);
    source->Play();
    const std::vector<float> mix = Listen(0.3);
    EXPECT_GT(Rms(std::vector<float>(mix.begin(), mix.begin() + 4000)), 0.1);
    EXPECT_LT(Rms(mix, 6000), 1e-3);
}

/// Largest change from one sample of the mix to the next: a click shows as a jump.
double LargestStep(const std::vector<float>& s) {
    double largest = 0.0;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(static_cast<double>(s[i] - s[i - 1])));
    return largest;
}

TEST_F(LoopbackTest, ClipThatStartsLoudFadesInWithoutAJump) {
    // Constant level: any step in the output is the start itself.
    source->SetClip(AudioClip::FromFloat("level", kRate, std::vector<float>(kRate, 0.5f)));
    source->SetLoop(true);
    source->Play();
    std::vector<float> mix = Listen(0.01);
    engine.Frame(kFrame);  // the mixer has begun: the gain ramps up from here
    const std::vector<float> more = Listen(0.05);
    mix.insert(mix.end(), more.begin(), more.end());
    EXPECT_LT(LargestStep(mix), 0.02);
    EXPECT_GT(std::abs(mix.back()), 0.2);  // and it does arrive at full level
}

TEST_F(LoopbackTest, RestartAndStopDoNotClick) {
    // A sine whose natural largest step is 2π·441/44100 × its level (≈ 0.02 here).
    source->SetClip(Sine(441, 1.0));
    source->SetLoop(true);
    source->Play();
    std::vector<float> mix = Listen(0.1);
    // Restart at several phases of the wave: the old sound fades out while the new one starts.
    for (int k = 0; k < 5; ++k) {
        const std::vector<float> before = Listen(0.0123 * (k + 1));
        source->Play();
        const std::vector<float> during = Listen(0.02);
        engine.Frame(kFrame);
        const std::vector<float> after = Listen(0.02);
        mix.insert(mix.end(), before.begin(), before.end());
        mix.insert(mix.end(), during.begin(), during.end());
        mix.insert(mix.end(), after.begin(), after.end());
    }
    source->Stop();
    const std::vector<float> stopping = Listen(0.05);
    mix.insert(mix.end(), stopping.begin(), stopping.end());
    EXPECT_LT(LargestStep(mix), 0.04);
    EXPECT_LT(std::abs(mix.back()), 1e-3);
}

TEST_F(LoopbackTest, OneShotAddsToWhatPlays) {
    source->SetClip(Sine(441, 1.0, 0.2));
    source->SetLoop(true);
    source->Play();
    const double alone = Rms(Listen(0.2), kRampSamples);
    source->PlayOneShot(Sine(1102, 1.0, 0.2), 1.0f);
    const double both = Rms(Listen(0.2), kRampSamples);
    // Two uncorrelated tones of equal level: √2 times the level of one.
    EXPECT_NEAR(both / alone, std::sqrt(2.0), 0.15);
    source->Stop();
    engine.Frame(kFrame);
    EXPECT_LT(Rms(Listen(0.2), kRampSamples), 1e-3);
}

TEST_F(LoopbackTest, MasterVolumeScalesTheMix) {
    source->SetClip(Sine(441, 1.0));
    source->SetLoop(true);
    source->Play();
    const double full = Rms(Listen(0.2), kRampSamples);
    audio->SetMasterVolume(0.5f);
    const double half = Rms(Listen(0.2), kRampSamples);
    EXPECT_NEAR(half / full, 0.5, 0.05);
}

TEST(OpenAlNullSystem, NullSystemHasNoMixToRender) {
    auto system = AudioSystem::CreateNull();
    std::vector<float> mix;
    EXPECT_FALSE(system->RenderMix(128, mix));
    EXPECT_FALSE(system->IsReal());
    EXPECT_STREQ(system->BackendName(), "null");
}

TEST_F(LaterClipsLoopbackTest, AClipStillToBeMadeStartsAtTheSecondFrameEndOneAFrame) {
    int madeA = 0, madeB = 0;
    source->SetClip(DeferredSine(441, &madeA));
    source->SetLoop(true);
    auto* other = engine.Scenes().ActiveScene()->CreateObject("other speaker")->AddComponent<AudioSource>();
    other->SetClip(DeferredSine(882, &madeB));
    other->SetLoop(true);
    source->Play();
    other->Play();
    EXPECT_TRUE(source->IsPlaying());  // the game's state does not wait
    engine.Frame(kFrame);              // the first frame is drawn and shown: nothing made yet
    EXPECT_EQ(madeA + madeB, 0);
    EXPECT_LT(Rms(Listen(0.1)), 1e-3);
    engine.Frame(kFrame);  // one of them is made and heard
    EXPECT_EQ(madeA + madeB, 1);
    const std::vector<float> one = Listen(0.3);
    EXPECT_GT(Rms(one, kRampSamples), 0.1);
    EXPECT_NEAR(Frequency(one), madeA == 1 ? 441.0 : 882.0, 15.0);
    engine.Frame(kFrame);  // then the other
    EXPECT_EQ(madeA + madeB, 2);
    // Two tones of equal level: √2 times the level of one.
    EXPECT_NEAR(Rms(Listen(0.3), kRampSamples) / Rms(one, kRampSamples), std::sqrt(2.0), 0.15);

    // A clip already made starts at once; one stopped while it waited is never heard.
    source->Stop();
    other->Stop();
    engine.Frame(kFrame);
    Listen(0.1);
    source->Play();
    EXPECT_GT(Rms(Listen(0.2), kRampSamples), 0.1);
    source->Stop();
    int madeC = 0;
    other->SetClip(DeferredSine(441, &madeC));
    other->Play();
    other->Stop();
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
    EXPECT_EQ(madeC, 0);
    EXPECT_LT(Rms(Listen(0.2), kRampSamples), 1e-3);
}

TEST_F(LaterClipsLoopbackTest, AWaitingSoundStartsWithTheVolumeAndPitchSetWhileItWaited) {
    int made = 0;
    source->SetClip(Sine(441, 1.0));
    source->SetLoop(true);
    source->Play();
    const double full = Rms(Listen(0.3), kRampSamples);
    source->Stop();
    engine.Frame(kFrame);
    Listen(0.1);

    source->SetClip(DeferredSine(441, &made));
    source->Play();
    source->SetPitch(2.0f);
    source->SetVolume(0.5f);
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    ASSERT_EQ(made, 1);
    const std::vector<float> mix = Listen(0.4);
    EXPECT_NEAR(Frequency(mix), 882.0, 15.0);
    EXPECT_NEAR(Rms(mix, kRampSamples) / full, 0.5, 0.05);
}
