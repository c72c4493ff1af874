// AudioSource play state (the same with every backend) and what it asks of the backend.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<AudioClip> SilentClip(double seconds, const char* name = "clip") {
    // At 1000 samples per second one sample is one millisecond, so 0.5 s is 500 zero samples.
    return std::make_shared<AudioClip>(name, 1000, std::vector<std::int16_t>(static_cast<size_t>(seconds * 1000)));
}

/// Writes down every call a source makes.
class RecordingBackend final : public AudioBackend {
public:
    // Keeps a reference, so the list must outlive the backend; the tests declare it before the
    // engine.
    explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
    const char* Name() const override { return "recording"; }
    bool IsReal() const override { return false; }
    VoiceId CreateVoice() override {
        calls_.push_back("create");
        // The same id for each voice, so the record cannot tell which source made a call.
        return 7;
    }
    void DestroyVoice(VoiceId) override { calls_.push_back("destroy"); }
    void Start(VoiceId, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override {
        calls_.push_back("start " + clip->Name() + Describe(p));
    }
    void Stop(VoiceId) override { calls_.push_back("stop"); }
    void SetParams(VoiceId, const VoiceParams& p) override { calls_.push_back("params" + Describe(p)); }
    void PlayOneShot(VoiceId, const std::shared_ptr<const AudioClip>& clip, float scale) override {
        // std::to_string writes six decimals and the first four characters are kept: 0.5 becomes
        // "0.50". This cuts rather than rounds.
        calls_.push_back("oneshot " + clip->Name() + " x" + std::to_string(scale).substr(0, 4));
    }
    void SetMasterGain(float) override {}
    void EndOfFrame() override {}

private:
    static std::string Describe(const VoiceParams& p) {
        // Each call carries the whole set of parameters, so the expected strings show the gain,
        // pitch and loop in force at that moment.
        return " gain " + std::to_string(p.gain).substr(0, 4) + " pitch " + std::to_string(p.pitch).substr(0, 4) +
               (p.loop ? " loop" : "");
    }
    std::vector<std::string>& calls_;
};

struct AudioSourceTest : ::testing::Test {
    Engine engine;
    // Null until MakeSource runs. The scene's object holds the component, so the fixture does not
    // delete it.
    AudioSource* source = nullptr;

    void SetUp() override { engine.AddSystem(AudioSystem::CreateNull()); }

    AudioSource& MakeSource() {
        // The scene has to be registered under its name before it can be loaded, and loaded before
        // ActiveScene can supply the object.
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        source = engine.Scenes().ActiveScene()->CreateObject("speaker")->AddComponent<AudioSource>();
        return *source;
    }
    void RunSeconds(double seconds) {
        // Repeated adding of 1/60 can end a hair below the target; the small margin prevents an
        // extra frame then. 0.5 s is 30 frames, and a part of a frame counts as a whole one.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) engine.Frame(kFrame);
    }
};

}  // namespace

TEST_F(AudioSourceTest, OnceClipsEndAfterTheirLengthOverPitchAndLoopsGoOn) {
    struct Case {
        bool loop;
        float pitch;
        double playingAt;  ///< still playing after this many seconds
        double stoppedAt;  ///< and no longer after this many (0: never stops)
    };
    // A one-second clip should last 1 / pitch seconds: 0.5 s at pitch 2 and 5 s at 0.2. Each pair
    // of times brackets that end.
    const Case cases[] = {
        {false, 1.0f, 0.95, 1.05},
        {false, 2.0f, 0.45, 0.55},
        {false, 0.2f, 4.9, 5.1},  // the idle engine: a fifth of the speed, five times as long
        {true, 1.0f, 3.0, 0.0},
    };
    MakeSource();
    engine.Frame(kFrame);  // the source's Start
    for (const Case& c : cases) {
        source->SetClip(SilentClip(1.0));
        source->SetLoop(c.loop);
        source->SetPitch(c.pitch);
        source->Play();
        RunSeconds(c.playingAt);
        EXPECT_TRUE(source->IsPlaying()) << "loop " << c.loop << " pitch " << c.pitch;
        if (c.stoppedAt > 0.0) {
            // Runs only the remainder, since the clock has already advanced: 1.05 - 0.95 is six
            // more frames.
            RunSeconds(c.stoppedAt - c.playingAt);
            EXPECT_FALSE(source->IsPlaying()) << "pitch " << c.pitch;
            // The position returns to exactly 0 when a clip ends, rather than resting at its
            // length.
            EXPECT_EQ(source->Time(), 0.0);
        } else {
            EXPECT_LT(source->Time(), 1.0);  // wrapped round
        }
        // A looping case is still playing here; a finished one has nothing left to stop.
        source->Stop();
    }
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsFromTheBeginning) {
    MakeSource().SetClip(SilentClip(1.0));
    engine.Frame(kFrame);
    source->Play();
    RunSeconds(0.8);
    // The tolerance is a little over one frame (0.0167 s), as the position moves in frame steps.
    EXPECT_NEAR(source->Time(), 0.8, 0.02);
    source->Play();
    // Checked before another frame runs, so Play itself has to reset the position.
    EXPECT_EQ(source->Time(), 0.0);
    RunSeconds(0.5);  // 1.3 s after the first start: the restart keeps it going
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5, 0.02);
}

TEST_F(AudioSourceTest, GameTimeScaleDoesNotPauseSounds) {
    MakeSource().SetClip(SilentClip(0.5));
    engine.Frame(kFrame);
    // Game time now stands still, yet 0.6 s of frames must still carry the 0.5 s clip past its
    // end: playback follows unscaled time.
    engine.Clock().SetTimeScale(0.0);
    source->Play();
    RunSeconds(0.6);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MutedSourceKeepsPlayingAndTimeRunsOn) {
    MakeSource().SetClip(SilentClip(1.0));
    engine.Frame(kFrame);
    source->Play();
    source->SetMute(true);
    // Muting must act on the level only; the position advances as it would unmuted.
    RunSeconds(0.5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5, 0.02);
    source->Play();  // playing a muted source starts it, still muted
    EXPECT_TRUE(source->Mute());
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOnTopWithoutTouchingTheClip) {
    MakeSource().SetClip(SilentClip(2.0, "music"));
    engine.Frame(kFrame);
    source->Play();
    RunSeconds(0.5);
    source->PlayOneShot(SilentClip(0.3, "jingle"));
    EXPECT_EQ(source->Clip()->Name(), "music");
    // Clip and position belong to the main sound; the one-shot leaves both alone.
    EXPECT_NEAR(source->Time(), 0.5, 0.02);  // not restarted
    RunSeconds(0.5);
    EXPECT_NEAR(source->Time(), 1.0, 0.02);

    // A one-shot alone keeps the source playing until it ends.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Two one-shots overlap: after 0.4 s the first is over and the second still sounds, and after
    // 0.7 s both are done. The source therefore has to follow the one that ends last, not just the
    // latest or the first.
    source->PlayOneShot(SilentClip(0.3, "jingle"));
    source->PlayOneShot(SilentClip(0.6, "jingle"));
    RunSeconds(0.4);
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(0.3);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsClipAndOneShotsAndDisablingStops) {
    MakeSource().SetClip(SilentClip(2.0));
    engine.Frame(kFrame);
    source->Play();
    source->PlayOneShot(SilentClip(2.0));
    // Both sounds have nearly two seconds left, so IsPlaying can turn false only if Stop ends the
    // one-shot along with the clip.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);

    source->Play();
    source->GetGameObject().SetActive(false);
    // No frame runs in between: deactivating the object has to stop the source on the spot.
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAgain) {
    MakeSource();
    source->SetClip(SilentClip(1.0));
    source->SetLoop(true);
    source->SetPlayOnAwake(true);
    source->SetEnabled(false);
    // Play is not called and no frame runs, so enabling the source has to start the clip by
    // itself.
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipIsLoggedAndPlaysNothing) {
    MakeSource();
    // Created before Play so that the message falls within its lifetime.
    LogCapture capture;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(capture.Count("no clip"), 1);
}

TEST_F(AudioSourceTest, ExchangingTheClipStopsTheOldOne) {
    MakeSource().SetClip(SilentClip(1.0, "idle"));
    source->Play();
    // Changing the clip stops playback and does not start the new clip; that takes the Play below.
    source->SetClip(SilentClip(1.0, "fast"));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SettingsAreClamped) {
    MakeSource();
    source->SetVolume(3.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetPitch(0.0f);
    // A clip lasts its length over the pitch, so a pitch of 0 would have no end. It is raised to
    // the minimum instead.
    EXPECT_EQ(source->Pitch(), AudioSource::kMinPitch);
    source->SetPitch(100.0f);
    EXPECT_EQ(source->Pitch(), AudioSource::kMaxPitch);
}

TEST(AudioSourceWithoutSystem, KeepsItsPlayStateWithNoAudioSystem) {
    Engine engine;
    engine.Scenes().Register("Test", [](Scene&) {});
    engine.Scenes().LoadScene("Test");
    // No audio system was added to this engine, so the source has to keep its play state and time
    // without a backend.
    auto* s = engine.Scenes().ActiveScene()->CreateObject("speaker")->AddComponent<AudioSource>();
    s->SetClip(SilentClip(0.1));
    engine.Frame(kFrame);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    // Ten frames are about 0.167 s, enough for the 0.1 s clip to end.
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSourceBackend, SourceTellsTheBackendWhatToPlayAndHow) {
    // Declared outside the block because it is read after the engine has gone.
    std::vector<std::string> calls;
    {
        // Destroyed at the end of the inner block, which is what brings the final "destroy" into
        // the list.
        Engine engine;
        engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<RecordingBackend>(calls)));
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        auto* s = engine.Scenes().ActiveScene()->CreateObject("train")->AddComponent<AudioSource>();
        s->SetClip(SilentClip(1.0, "idle"));
        // Settings made before Play cause no calls of their own; they reach the backend together
        // with the start.
        s->SetLoop(true);
        s->SetPitch(0.2f);
        s->SetVolume(0.5f);
        s->Play();
        // A restart is reported as a second start, with no stop before it.
        s->Play();
        s->SetMute(true);
        // The scale arrives as 0.50 although the source is muted and its volume is 0.5: neither is
        // multiplied in, as both travel in the voice's gain.
        s->PlayOneShot(SilentClip(1.0, "horn"), 0.5f);
        s->SetMute(false);
        s->Stop();
        s->Stop();  // nothing plays: nothing to tell
    }
    // Compares the whole list, so an extra call, a missing one or a different order fails.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "create",
                         "start idle gain 0.50 pitch 0.20 loop",
                         "start idle gain 0.50 pitch 0.20 loop",
                         "params gain 0.00 pitch 0.20 loop",
                         "oneshot horn x0.50",
                         "params gain 0.50 pitch 0.20 loop",
                         "stop",
                         "destroy",
                     }));
}

TEST(AudioSourceBackend, ChannelVolumesScaleTheirSourcesAtOnce) {
    std::vector<std::string> musicCalls;
    Engine engine;
    auto& system = engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<RecordingBackend>(musicCalls)));
    engine.Scenes().Register("Test", [](Scene&) {});
    engine.Scenes().LoadScene("Test");
    auto* music = engine.Scenes().ActiveScene()->CreateObject("music")->AddComponent<AudioSource>();
    // Its channel is left at the default, and the Effects volume set below is expected to reach
    // it.
    auto* effects = engine.Scenes().ActiveScene()->CreateObject("horn")->AddComponent<AudioSource>();
    music->SetChannel(AudioChannel::Music);
    music->SetClip(SilentClip(1.0, "loop"));
    music->SetLoop(true);
    music->SetVolume(0.8f);
    system.SetChannelVolume(AudioChannel::Music, 0.5f);
    music->Play();
    effects->SetClip(SilentClip(1.0, "horn"));
    effects->Play();
    effects->PlayOneShot(SilentClip(0.2, "bell"));
    // Drops the calls from the set-up, so that only the effect of the volume changes is compared.
    musicCalls.clear();
    system.SetChannelVolume(AudioChannel::Music, 0.25f);
    system.SetChannelVolume(AudioChannel::Effects, 0.5f);
    engine.Frame(kFrame);
    // Both sources share the recording backend: each re-sends its volume once.
    EXPECT_EQ(musicCalls, (std::vector<std::string>{"params gain 0.20 pitch 1.00 loop", "params gain 0.50 pitch 1.00"}));
    musicCalls.clear();
    engine.Frame(kFrame);
    EXPECT_TRUE(musicCalls.empty()) << "no change, nothing sent";
    effects->PlayOneShot(SilentClip(0.2, "bell"), 0.5f);
    // Unlike the source's own volume, the channel's is multiplied into a one-shot's scale: 0.5 *
    // 0.5 = 0.25.
    EXPECT_EQ(musicCalls, (std::vector<std::string>{"oneshot bell x0.25"}));
    EXPECT_EQ(system.ChannelVolume(AudioChannel::Music), 0.25f);
    system.SetChannelVolume(AudioChannel::Music, 7.0f);
    // Channel volumes are capped at 1, like a source's volume.
    EXPECT_EQ(system.ChannelVolume(AudioChannel::Music), 1.0f);
}
