// Every scene of the game opened on an upright screen: the "turn your phone"
// card covers it and a tap on a button under the card does nothing; turned to
// landscape the card goes and the same tap works.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/Button.h"
#include "scenes/SceneRegistry.h"
#include "support/TestAssets.h"

namespace {

using engine::GameObject;

struct UprightCase {
    std::string scene;
    std::string button;  ///< a button the scene shows at once; "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UprightCase; failures then name the scene instead of dumping the struct's bytes.
void PrintTo(const UprightCase& c, std::ostream* os) { *os << c.scene; }

// Runs one scene per parameter on a headless engine with all scenes registered and an empty memory
// store. The test changes the engine's Screen, runs a frame so that the card can follow, and taps
// through the injected input.
class PortraitCardTest : public ::testing::TestWithParam<UprightCase> {
protected:
    PortraitCardTest() {
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = std::make_shared<engine::MemoryStore>();
        services.assetsFolder = test_support::GameAssetsFolder();
        input_ = engine::AddHeadlessSystems(engine_, std::move(services)).input;
        game::RegisterAllScenes(engine_);
        engine_.Scenes().PersistentScene().CreateObject("GameManager")->AddComponent<game::GameManager>();
    }
    ~PortraitCardTest() override {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(1.0 / 60.0);
    }
    // A card that is missing, inactive or under an inactive parent counts as not up.
    bool CardUp() const {
        GameObject* card = engine_.Scenes().FindIncludingInactive("TurnPhoneCard");
        return card != nullptr && card->ActiveInHierarchy();
    }
    // Press and release fall in separate frames, so each is handled before the next.
    void Tap(engine::Vec2 at) {
        input_->InjectTouch(3, engine::TouchAction::Down, at);
        Frames(1);
        input_->InjectTouch(3, engine::TouchAction::Up, at);
        Frames(1);
    }
    // Returns a reference to the engine's own Screen, so assigning to it turns the phone.
    engine::Screen& TheScreen() { return *engine_.GetServices().Get<engine::Screen>(); }

    engine::Engine engine_;
    engine::InputSystem* input_ = nullptr;
};

TEST_P(PortraitCardTest, AnUprightScreenShowsTheCardAndKeepsTapsOffTheScene) {
    const UprightCase& c = GetParam();
    // TheScreen() dereferences this service, so the test stops here if there is none.
    ASSERT_NE(engine_.GetServices().Get<engine::Screen>(), nullptr);
    // Set before the load, so the scene is built upright and the card has to be there without an
    // update.
    TheScreen() = engine::Screen{720, 1280};
    ASSERT_TRUE(engine_.Scenes().LoadScene(c.scene));
    EXPECT_TRUE(CardUp()) << "upright from the start, before any frame";
    Frames(2);
    ASSERT_EQ(engine_.Scenes().ActiveSceneName(), c.scene);
    EXPECT_TRUE(CardUp());

    int clicks = 0;
    engine::Vec2 centre;
    if (!c.button.empty()) {
        GameObject* object = engine_.Scenes().Find(c.button);
        ASSERT_NE(object, nullptr) << c.button;
        auto* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << c.button;
        // The count runs through both taps, so the 1 expected in landscape also shows that the
        // earlier tap did not arrive late.
        button->OnClick().AddListener([&clicks] { ++clicks; });
        centre = button->ScreenCentre();
        Tap(centre);
        EXPECT_EQ(clicks, 0) << c.button << " was pressed through the card";
    }

    TheScreen() = engine::Screen{1280, 720};
    Frames(1);
    EXPECT_FALSE(CardUp());
    if (!c.button.empty()) {
        // The centre is asked for again, because the point read on the 720 x 1280 screen need not
        // lie on the button at 1280 x 720.
        Tap(engine_.Scenes().Find(c.button)->GetComponent<engine::Button>()->ScreenCentre());
        EXPECT_EQ(clicks, 1) << c.button << " does not take a tap in landscape";
    }

    TheScreen() = engine::Screen{720, 1280};
    Frames(1);
    EXPECT_TRUE(CardUp()) << "turned upright again";
}

// The lambda names each test after its scene, so the scenes must differ and use only letters,
// digits and underscores. Loading has no button and checks the card alone.
INSTANTIATE_TEST_SUITE_P(EveryScene, PortraitCardTest,
                         ::testing::Values(UprightCase{"Menu", "CloseReward"}, UprightCase{"Loading", ""},
                                           UprightCase{"TrainSelection", "playBtn"},
                                           UprightCase{"LevelSelection", "Level1"},
                                           UprightCase{"Level1", "BrakeBtn"},
                                           UprightCase{"Level1_PaperTrain", "Pause"}),
                         [](const ::testing::TestParamInfo<UprightCase>& info) { return info.param.scene; });

}  // namespace
