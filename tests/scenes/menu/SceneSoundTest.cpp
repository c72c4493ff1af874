// What the player hears and feels outside a driving level: every button of the
// menu, the garage, level selection and a mini-level clicks and bounces when a
// finger presses it (also with the game paused), and the menu, the garage and
// level selection play their music, and the loading screen's little train chuffs.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/RunLongObjects.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressBounce.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneRegistry.h"
#include "support/TestAssets.h"

namespace {

using engine::GameObject;

struct SoundCase {
    const char* scene;
    const char* button;  ///< one that is on top when the scene opens
    // Compared both ways: with false, a looping music source playing in the scene fails the test
    // too.
    bool music;
};

// GoogleTest finds this by argument lookup and names the case by its scene in messages, instead of
// dumping the struct's bytes.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.scene; }

class SceneSound : public ::testing::TestWithParam<SoundCase> {
protected:
    // The run-long objects go into the persistent scene so that they outlast the LoadScene each
    // test makes.
    SceneSound() {
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = std::make_shared<engine::MemoryStore>();
        services.assetsFolder = test_support::GameAssetsFolder();
        engine::AddHeadlessSystems(engine_, std::move(services));
        game::RegisterAllScenes(engine_);
        game::AddRunLongObjects(engine_.Scenes().PersistentScene());
    }
    // Scenes are unloaded while engine_ is still alive, and the process state is cleared last, so
    // the next test in the process starts afresh.
    ~SceneSound() override {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(1.0 / 60.0);
    }
    // Null when the object or its AudioSource is missing. The test asserts on it once before it
    // dereferences later results.
    engine::AudioSource* Click() const {
        GameObject* g = engine_.Scenes().FindIncludingInactive("UiClick");
        return g != nullptr ? g->GetComponent<engine::AudioSource>() : nullptr;
    }

    engine::Engine engine_;
};

TEST_P(SceneSound, EveryButtonClicksAndBouncesAndTheSceneHasItsMusic) {
    engine_.Scenes().LoadScene(GetParam().scene);
    Frames(3);
    engine::Scene& scene = *engine_.Scenes().ActiveScene();
    ASSERT_EQ(scene.Name(), GetParam().scene);
    ASSERT_NE(Click(), nullptr);
    std::vector<engine::Button*> buttons;
    scene.CollectObjectsOfType(buttons, true);
    ASSERT_FALSE(buttons.empty());
    for (engine::Button* b : buttons) {
        EXPECT_NE(b->GetGameObject().GetComponent<engine::PressBounce>(), nullptr) << b->GetGameObject().Name();
    }

    // A finger on a button, with the game paused.
    GameObject* object = engine_.Scenes().Find(GetParam().button);
    // This lookup, unlike the one in Click(), does not ask for inactive objects, so the named
    // button has to be up when the scene opens.
    ASSERT_NE(object, nullptr) << GetParam().button;
    engine::Button* pressed = object->GetComponent<engine::Button>();
    ASSERT_NE(pressed, nullptr);
    // With the time scale at 0, the click and the bounce have to run on unscaled time to pass. The
    // scale at rest is read before the finger goes down.
    engine_.Clock().SetTimeScale(0.0);
    const engine::Vec3 rest = pressed->GetTransform().LocalScale();
    const engine::Vec2 at = pressed->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    engine::InputSystem* input = engine::InputSystem::Of(engine_);
    input->InjectTouch(50, engine::TouchAction::Down, at);
    Frames(2);
    EXPECT_TRUE(Click()->IsPlaying()) << pressed->GetGameObject().Name() << " is silent";
    EXPECT_GT(pressed->GetTransform().LocalScale().x, rest.x) << pressed->GetGameObject().Name() << " does not bounce";
    // Half a second (30 frames of 1/60 s) with the finger still down. The comparison is exact, so
    // the bounce has to end on the very scale it began from, not merely close to it.
    Frames(30);
    EXPECT_EQ(pressed->GetTransform().LocalScale(), rest);
    // Cancel rather than Up: lifting the finger would complete a tap, which could lead out of the
    // scene while `scene` is still in use below.
    input->InjectTouch(50, engine::TouchAction::Cancel, at);
    Frames(1);

    std::vector<engine::AudioSource*> sources;
    scene.CollectObjectsOfType(sources);
    bool music = false;
    for (const engine::AudioSource* s : sources) {
        // One source has to meet all three conditions. The time scale is still 0 here, so the
        // music has to play on through a pause.
        music = music || (s->Channel() == engine::AudioChannel::Music && s->Loop() && s->IsPlaying());
    }
    EXPECT_EQ(music, GetParam().music);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneSound,
                         ::testing::Values(SoundCase{"Menu", "CloseReward", true},
                                           SoundCase{"TrainSelection", "rightArrow", true},
                                           SoundCase{"LevelSelection", "LevelBack", true},
                                           SoundCase{"Level1_PaperTrain", "Pause", false}),
                         [](const ::testing::TestParamInfo<SoundCase>& i) { return std::string(i.param.scene); });

// Borrows the fixture's engine and helpers only. Its test is a TEST_F, so there is no parameter
// and GetParam() must not be called.
class LoadingSound : public SceneSound {};

TEST_F(LoadingSound, TheLoadingScreensLittleTrainChuffsAlong) {
    engine_.Scenes().LoadScene("Loading");
    Frames(2);
    std::vector<engine::AudioSource*> sources;
    engine_.Scenes().ActiveScene()->CollectObjectsOfType(sources);
    bool playing = false;
    // Any looping source counts, whatever its channel.
    for (const engine::AudioSource* s : sources) playing = playing || (s->Loop() && s->IsPlaying());
    EXPECT_TRUE(playing);
}

}  // namespace
