// The level's sound and desktop controls: steam locomotives whistle and the
// others sound the horn, the pause card's sound button mutes and unmutes and
// shows its state, and the key help shows only once a keyboard has been used
// (on a touch screen the pause card's list of keys waits for one too).

#include <gtest/gtest.h>

#include "core/GameEnums.h"
#include "level/SoundManager.h"
#include "level/TrainController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelSceneFixture.h"

namespace {

using namespace game;

// Plays Level1 through injected touches and keys, then reads back the horn clip, the master
// volume, button labels and which objects are active. Each test loads the level and runs simulated
// time before it acts, then runs again so that the input is handled before the check. The mute
// test unloads and reloads the level to show that the choice outlives the scene.
class LevelSound : public level_test::LevelSceneFixture {
protected:
    // Both touch events are queued under one id at the button's centre, and the 0.1 s run then
    // lets them be handled, so callers can check right after it. The name must belong to an object
    // with a Button, as the lookups are used unchecked.
    void Tap(const char* name) {
        const engine::Vec2 at = Find(name)->GetComponent<engine::Button>()->ScreenCentre();
        input_->InjectTouch(12, engine::TouchAction::Down, at);
        input_->InjectTouch(12, engine::TouchAction::Up, at);
        Run(0.1);
    }
};

TEST_F(LevelSound, SteamLocomotivesWhistleAndTheOthersSoundTheHorn) {
    const struct {
        int locomotive;
        bool whistle;
    } cases[] = {{0, true}, {1, false}, {4, false}, {5, true}, {8, true}};
    for (const auto& c : cases) {
        // The reset has to come before the selection, because it puts i_CurrentTrainSelected back
        // to 0. The other way round, case 4 would run as locomotive 0.
        engine::ResetProcessState();
        GameEnums::i_CurrentTrainSelected = c.locomotive;
        Load("Level1");
        Run(0.05);
        const auto expected = c.whistle ? engine::SynthClips::SteamWhistle() : engine::SynthClips::Horn();
        ASSERT_NE(SoundManager::instance.Get(), nullptr);
        EXPECT_EQ(SoundManager::instance->HornSource->Clip()->Name(), expected->Name()) << c.locomotive;
        engine_.Scenes().UnloadAll();
    }
}

TEST_F(LevelSound, TheSoundButtonMutesAndUnmutesAndShowsIt) {
    Load("Level1");
    Run(0.2);
    engine::AudioSystem* audio = engine_.GetSystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    Tap("PauseBtn");
    Run(0.5);
    engine::Text* label = Find("pSound")->GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(label->GetText(), "SOUND: ON");
    Tap("pSound");
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.0f);
    EXPECT_EQ(label->GetText(), "SOUND: OFF");
    Tap("pSound");
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    EXPECT_EQ(label->GetText(), "SOUND: ON");
    // Muted, the choice holds into the next level.
    Tap("pSound");
    // Unloading ends the life of the label found above, so the last check looks pSound up again.
    engine_.Scenes().UnloadAll();
    Load("Level1");
    Run(0.2);
    Tap("PauseBtn");
    Run(0.5);
    EXPECT_EQ(Find("pSound")->GetComponentInChildren<engine::Text>(true)->GetText(), "SOUND: OFF");
}

TEST_F(LevelSound, TheKeyHelpShowsOnlyOnceAKeyboardIsUsed) {
    Load("Level1");
    Run(0.2);
    Tap("CameraBtn");  // touches do not count
    input_->InjectKey(engine::Key::Back, true);  // nor does a phone's back key
    Run(0.05);
    input_->InjectKey(engine::Key::Back, false);
    Run(0.05);
    EXPECT_FALSE(Find("KeyHelp")->ActiveInHierarchy());
    TrainController::instance->OnClick("pResume");
    Run(0.1);
    // Press and release are kept in separate runs so that frames pass with the key held.
    input_->InjectKey(engine::Key::W, true);
    Run(0.05);
    input_->InjectKey(engine::Key::W, false);
    Run(0.05);
    EXPECT_TRUE(Find("KeyHelp")->ActiveInHierarchy());
    EXPECT_TRUE(Find("KeyHelpPanel")->ActiveInHierarchy());
}

TEST_F(LevelSound, ThePauseCardListsTheKeysOnlyOnceAKeyboardIsUsedOnADesktopAsOnATouchScreen) {
    for (const bool touchScreen : {false, true}) {
        SCOPED_TRACE(touchScreen ? "touch screen" : "desktop");
        engine::ResetProcessState();
        engine_.GetServices().Get<engine::Screen>()->touchScreen = touchScreen;
        Load("Level1");
        Run(0.2);
        Tap("PauseBtn");
        Run(0.3);
        ASSERT_TRUE(Find("PausePopUp")->ActiveInHierarchy());
        EXPECT_FALSE(Find("PauseKeys")->ActiveInHierarchy());
        // A key seen once counts for the whole run: the first level sees none.
        if (!touchScreen) {
            engine_.Scenes().UnloadAll();
            continue;
        }
        input_->InjectKey(engine::Key::W, true);
        Run(0.05);
        input_->InjectKey(engine::Key::W, false);
        Run(0.05);
        EXPECT_TRUE(Find("PauseKeys")->ActiveInHierarchy()) << "a keyboard was used";
        engine_.Scenes().UnloadAll();
    }
}

}  // namespace
