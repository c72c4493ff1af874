// Train sounds: the three engine variants on one source, the end-of-level stop
// with its jingle, and brake and horn that keep working after the end.

#include <gtest/gtest.h>

#include "level/LevelRulesFixture.h"

namespace level_test {
namespace {

// Checks the sound manager by calling its methods directly and reading the state of its audio
// sources. Sound() builds only the sound objects, without a train or controls, and runs one frame
// so that the shared instance is set before a test uses it. Clips are compared by pointer with the
// fixture's own, each 1 s long.
class SoundManagerTest : public LevelRulesFixture {
protected:
    game::SoundManager& Sound() {
        BuildSound();
        Frames(1);
        EXPECT_EQ(game::SoundManager::instance.Get(), level_.sound);
        return *level_.sound;
    }
};

TEST_F(SoundManagerTest, EngineVariantsExchangeTheClipAndPitchOfOneSource) {
    game::SoundManager& s = Sound();
    // Idle stands first and last, so the pitch is seen going up from 0.2 to 1.0 and back again; a
    // variant that left the pitch alone would fail.
    const struct {
        void (game::SoundManager::*play)();
        std::shared_ptr<engine::AudioClip> clip;
        float pitch;
    } cases[] = {{&game::SoundManager::playTrainidle, idleClip_, 0.2f},
                 {&game::SoundManager::TrainSlowSound, slowClip_, 1.0f},
                 {&game::SoundManager::TrainFastSound, fastClip_, 1.0f},
                 {&game::SoundManager::playTrainidle, idleClip_, 0.2f}};
    for (const auto& c : cases) {
        (s.*c.play)();
        EXPECT_EQ(s.TrainSource->Clip(), c.clip);
        EXPECT_FLOAT_EQ(s.TrainSource->Pitch(), c.pitch);
        EXPECT_TRUE(s.TrainSource->IsPlaying());
        EXPECT_DOUBLE_EQ(s.TrainSource->Time(), 0.0);
    }
}

TEST_F(SoundManagerTest, PlayingAgainStartsFromTheBeginning) {
    game::SoundManager& s = Sound();
    s.TrainSlowSound();
    // 20 frames are a third of a second, well inside the 1 s clip, so the looping source cannot
    // have wrapped round to 0 by itself.
    Frames(20);
    ASSERT_GT(s.TrainSource->Time(), 0.0);
    s.TrainSlowSound();
    EXPECT_DOUBLE_EQ(s.TrainSource->Time(), 0.0);
}

TEST_F(SoundManagerTest, StopSilencesTheEngineForGoodAndPlaysTheJingleOnce) {
    game::SoundManager& s = Sound();
    s.TrainFastSound();
    // Both engine sources are playing before the stop, so the checks below see each of them
    // silenced.
    s.TrainIdle->Play();
    s.TrainSoundStop();
    EXPECT_FALSE(s.TrainSource->IsPlaying());
    EXPECT_FALSE(s.TrainIdle->IsPlaying());
    EXPECT_TRUE(s.TrainSource->Mute());
    EXPECT_TRUE(s.TrainIdle->Mute());
    EXPECT_TRUE(s.GameOverSource->IsPlaying());
    EXPECT_EQ(s.GameOverSource->Clip(), nullptr);  // a one-shot: the source's own clip is untouched

    s.playTrainidle();  // the level may still exchange the clip: it stays muted
    EXPECT_TRUE(s.TrainSource->Mute());
    Run(1.5);  // the jingle is 1 s long and played once
    EXPECT_FALSE(s.GameOverSource->IsPlaying());
}

TEST_F(SoundManagerTest, BrakeAndHornWorkAfterTheEnd) {
    game::SoundManager& s = Sound();
    // The stop comes first, so its mute must not have reached the horn or brake source.
    s.TrainSoundStop();
    s.StartHorn();
    EXPECT_TRUE(s.HornSource->IsPlaying());
    EXPECT_FALSE(s.HornSource->Mute());
    s.StopHorn();
    EXPECT_FALSE(s.HornSource->IsPlaying());
    s.PlayBreakSound();
    EXPECT_TRUE(s.BrakeSource->IsPlaying());
    s.StopBreakSound();
    EXPECT_FALSE(s.BrakeSource->IsPlaying());
    EXPECT_FALSE(s.TrainSource->IsPlaying());
}

TEST_F(SoundManagerTest, HornIsReachableByName) {
    game::SoundManager& s = Sound();
    // The lookup uses the method's name as text, so renaming StartHorn or StopHorn breaks it
    // without a compile error.
    EXPECT_EQ(s.GetGameObject().SendMessage("StartHorn"), 1);
    EXPECT_TRUE(s.HornSource->IsPlaying());
    EXPECT_EQ(s.GetGameObject().SendMessage("StopHorn"), 1);
    EXPECT_FALSE(s.HornSource->IsPlaying());
}

}  // namespace
}  // namespace level_test
