// The menu's scenes built in-process on a headless engine with the game's
// level data: level selection's buttons, padlocks and "coming soon", and the
// loading screen's hand-over, also when it is entered frozen, its clouds clear
// of what it says, and the daily reward's stamps clear of the days' names.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelScenes.h"
#include "scenes/menu/LoadingScene.h"
#include "scenes/menu/MenuScenes.h"
#include "support/TestAssets.h"

namespace {

using engine::GameObject;

// Builds a fresh headless engine for each test, with the menu and level scenes registered and a
// GameManager in the persistent scene. Tests write saved values or static state first, then load a
// scene, and read the resulting objects by name. Saved data lives in a memory store that the
// fixture shares with the engine.
class MenuScenesTest : public ::testing::Test {
protected:
    MenuScenesTest() {
        // Process-wide state outlives a single engine, so it is reset before this one is built and
        // again after its scenes are unloaded.
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = store_;
        services.assetsFolder = test_support::GameAssetsFolder();
        engine::AddHeadlessSystems(engine_, std::move(services));
        game::RegisterMenuScenes(engine_);
        // Level selection is checked against Scenes().Has("LevelN"), so the level scenes must be
        // registered here although these tests do not open them.
        game::RegisterLevelScenes(engine_);
        engine_.Scenes().PersistentScene().CreateObject("GameManager")->AddComponent<game::GameManager>();
    }
    ~MenuScenesTest() override {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }
    // Steps of 1/60 s, so 240 frames make 4 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(1.0 / 60.0);
    }
    GameObject* Find(const std::string& path) const { return engine_.Scenes().FindIncludingInactive(path); }
    // Looks at direct children only and gives nullptr when none has the name; the tests use that
    // to check that a padlock or label is absent.
    GameObject* Child(GameObject* parent, const std::string& name) const {
        for (engine::Transform* t : parent->GetTransform().Children()) {
            if (t->GetGameObject().Name() == name) return &t->GetGameObject();
        }
        return nullptr;
    }

    // Declared before the engine, so it is destroyed after it. Tests write to it before loading
    // the scene that reads it.
    std::shared_ptr<engine::MemoryStore> store_ = std::make_shared<engine::MemoryStore>();
    engine::Engine engine_;
};

TEST_F(MenuScenesTest, LevelSelectionShowsElevenButtonsWithMapsPadlocksAndComingSoon) {
    store_->SetInt(game::GameEnums::sTotalUnlockedLevels, 1);
    engine_.Scenes().LoadScene("LevelSelection");
    Frames(2);
    for (int level = 1; level <= game::GameEnums::iTotalLevels; ++level) {
        GameObject* button = Find("Level" + std::to_string(level));
        ASSERT_NE(button, nullptr) << level;
        // Decides which half of the checks applies: a level with data has a map, a padlock object
        // and a button that can be pressed, while one without has only "ComingSoon".
        const bool hasData = engine_.Scenes().Has("Level" + std::to_string(level));
        EXPECT_EQ(button->GetComponent<engine::Button>()->Interactable(), hasData) << level;
        EXPECT_EQ(Child(button, "RouteMap") != nullptr, hasData) << level;
        EXPECT_EQ(Child(button, "ComingSoon") != nullptr, !hasData) << level;
        GameObject* padlock = Child(button, "Padlock");
        if (hasData) {
            ASSERT_NE(padlock, nullptr) << level;
            // An open level still has its padlock object, merely inactive. With one level
            // unlocked, Level1's is inactive and Level2's is active.
            EXPECT_EQ(padlock->ActiveSelf(), level > 1) << level;
            const engine::UiRect map = Child(button, "RouteMap")->GetComponent<engine::RectTransform>()->ScreenRect();
            const engine::UiRect lock = Child(padlock, "LockBacking")->GetComponent<engine::RectTransform>()->ScreenRect();
            // The map must end at or before the row where the lock's backing begins, so the two
            // share no height.
            EXPECT_LE(map.max.y, lock.min.y) << level << ": the padlock covers the route's end";
        } else {
            EXPECT_EQ(padlock, nullptr) << level;
        }
        // The number is found by position, not by name, so the label has to stay the button's
        // first child.
        auto* number = button->GetTransform().Children().front()->GetGameObject().GetComponent<engine::Text>();
        ASSERT_NE(number, nullptr) << "the label is the first child";
        EXPECT_EQ(number->GetText(), std::to_string(level));
        EXPECT_EQ(number->Enabled(), level == 1) << level;
    }
    // The loop takes its expectations from Has(), so with no level data at all it would skip the
    // padlock checks; this makes sure that both kinds of button were seen.
    EXPECT_TRUE(engine_.Scenes().Has("Level1") && engine_.Scenes().Has("Level2")) << "both levels' data is there";
}

TEST_F(MenuScenesTest, LevelSelectionsFirstFrameAlreadyShowsTheUnlockedLevelsOpen) {
    // The screen is drawn at the end of the frame that builds it, before its
    // components' first update: unlocked levels show no padlock even then.
    store_->SetInt(game::GameEnums::sTotalUnlockedLevels, 2);
    // No frame is run after this load, on purpose: one update could correct the padlocks and hide
    // a wrong first picture.
    engine_.Scenes().LoadScene("LevelSelection");
    for (int level = 1; level <= 2; ++level) {
        GameObject* padlock = Child(Find("Level" + std::to_string(level)), "Padlock");
        ASSERT_NE(padlock, nullptr) << level;
        EXPECT_FALSE(padlock->ActiveSelf()) << level;
    }
    // With two levels unlocked the third is the first locked one, which shows that the padlocks
    // are not simply all hidden.
    EXPECT_TRUE(Child(Find("Level3"), "Padlock")->ActiveSelf());
}

TEST_F(MenuScenesTest, LoadingScreenEnteredFrozenLeadsOnAfterFourSecondsAndNamesItsTarget) {
    game::GameEnums::sSceneToBeLoaded = "LevelSelection";
    // At scale 0 scaled time stands still, so the screen can only lead on if its wait does not
    // depend on it.
    engine_.Clock().SetTimeScale(0.0);  // a level left through a frozen pop-up
    engine_.Scenes().LoadScene("Loading");
    Frames(1);
    EXPECT_EQ(Find("LoadingWhat")->GetComponent<engine::Text>()->GetText(), "Level selection");
    int frames = 1;
    // The limit of 600 frames, 10 s, makes a screen that never leads on fail instead of hanging
    // the test.
    while (engine_.Scenes().ActiveSceneName() != "LevelSelection" && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "LevelSelection");
    EXPECT_GE(frames, 240) << "not before its 4 s";
    // The freeze must not carry over into the scene that was loaded.
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
}

TEST_F(MenuScenesTest, LoadingScreenCloudsKeepClearOfTheTitles) {
    // The targets give titles of different lengths, from "Garage" with 6 letters to "Level
    // selection" with 15, and so different widths to keep clear.
    for (const char* target : {"LevelSelection", "TrainSelection", "Level11", "Level3_PaperTrain"}) {
        SCOPED_TRACE(target);
        game::GameEnums::sSceneToBeLoaded = target;
        engine_.Scenes().LoadScene("Loading");
        Frames(1);
        std::vector<engine::UiRect> clouds;
        for (engine::Transform* t : Find("Canvas")->GetTransform().Children()) {
            if (t->GetGameObject().Name() == "Cloud") clouds.push_back(t->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect());
        }
        // Without clouds the checks below would pass with nothing compared.
        ASSERT_FALSE(clouds.empty());
        for (const char* name : {"LoadingTitle", "LoadingWhat"}) {
            const auto* text = Find(name)->GetComponent<engine::Text>();
            const engine::UiRect label = text->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
            // Where the centred words are: the label's height, about 0.65 em a letter wide.
            const float halfWidth = 0.5f * 0.65f * text->FontSize() * static_cast<float>(text->GetText().size());
            // The words are taken as centred in the label. At a font size of 40, the 15 letters of
            // "Level selection" would reach 0.5 * 0.65 * 40 * 15 = 195 to either side of this
            // point.
            const float middle = 0.5f * (label.min.x + label.max.x);
            for (const engine::UiRect& cloud : clouds) {
                // Two boxes are apart once they are separated along one axis. The comparisons are
                // strict, so a cloud that just touches the words counts as covering them.
                const bool apart = cloud.max.x < middle - halfWidth || cloud.min.x > middle + halfWidth ||
                                   cloud.max.y < label.min.y || cloud.min.y > label.max.y;
                EXPECT_TRUE(apart) << name << " '" << text->GetText() << "' under a cloud at " << cloud.min.x << ","
                                   << cloud.min.y;
            }
        }
    }
}

TEST_F(MenuScenesTest, DailyRewardStampsLeaveTheDayAndItsPrizeReadableAndTheCardHoldsItsDays) {
    engine_.Scenes().LoadScene("Menu");
    Frames(30);  // the card has grown in
    const engine::UiRect card = Find("DailyRewardPanel")->GetComponent<engine::RectTransform>()->ScreenRect();
    for (int day = 1; day <= 14; ++day) {
        GameObject* cell = Find("RewardDay" + std::to_string(day));
        ASSERT_NE(cell, nullptr) << day;
        const engine::UiRect stamp = Child(cell, "Stamp")->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::UiRect name = Child(cell, "Day")->GetComponent<engine::RectTransform>()->ScreenRect();
        // Up to one unit of overlap is let through, here and for the prize.
        EXPECT_LE(stamp.max.y, name.min.y + 1.0f) << "day " << day << ": the stamp covers its name";
        const engine::UiRect prize = Child(cell, "Prize")->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_LE(stamp.max.y, prize.min.y + 1.0f) << "day " << day << ": the stamp covers its prize";
        const engine::UiRect r = cell->GetComponent<engine::RectTransform>()->ScreenRect();
        // All four edges of the cell must lie within the card; sharing an edge is allowed.
        EXPECT_TRUE(r.min.x >= card.min.x && r.max.x <= card.max.x && r.min.y >= card.min.y && r.max.y <= card.max.y) << day;
    }
}

TEST(LoadingTitle, NamesWhatIsLoadingAsThePlayerKnowsIt) {
    struct Case {
        const char* scene;
        const char* title;
    };
    // Level numbers are carried into the title, the "_PaperTrain" ending selects "Toy trains", and
    // a scene without a title of its own, such as WalkerSample, comes back unchanged.
    for (const Case& c : {Case{"Menu", "Main menu"}, Case{"TrainSelection", "Garage"},
                          Case{"LevelSelection", "Level selection"}, Case{"Level1", "Level 1"},
                          Case{"Level11", "Level 11"}, Case{"Level3_PaperTrain", "Toy trains 3"},
                          Case{"WalkerSample", "WalkerSample"}}) {
        EXPECT_EQ(game::LoadingTitle(c.scene), c.title) << c.scene;
    }
}

}  // namespace
