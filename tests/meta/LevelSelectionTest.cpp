/*
 * Builds the level selection screen in a headless engine and checks which levels look unlocked,
 * which presses start a level and where the way back leads. Open() assembles the screen by hand,
 * and the tests then call its handlers and step a frame, because a requested scene change shows
 * only after a frame has run. The stored unlock count ties the tests together: written before
 * Open() it sets the opening look, and written later it separates the drawn pictures from the
 * check made at a press. GameEnums carries the chosen level and the scene that follows Loading.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "meta/LevelSelection.h"
#include "meta/MenuTestFixture.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using engine::GameObject;
using game::GameEnums;
using game::LevelSelection;

namespace {

class LevelSelectionTest : public MenuTestFixture {
protected:
    // Fills every field before the first frame runs. A test that depends on the opening look must
    // store its unlock count before this call.
    void Open() {
        engine::Engine::BuildScope build(engine_);
        engine::Scene& scene = GetScene();
        GameObject* canvas = &engine::UiFactory::CreateCanvas(scene)->GetGameObject();
        selection_ = scene.CreateObject("LevelSelection")->AddComponent<LevelSelection>();
        // The order is part of the contract: the unlocked picture comes first, the locked one
        // second.
        selection_->_sprites = {unlocked_, locked_};
        for (int level = 1; level <= GameEnums::iTotalLevels; ++level) {
            const std::string name = "Level" + std::to_string(level);
            engine::Image* image = engine::UiFactory::CreateImage(scene, name, canvas, engine::RectLayout{}, engine::Vec4(1.0f));
            // The number has to be the first child of its image, because ShowsUnlocked() reads the
            // front child as the label.
            engine::UiFactory::CreateText(scene, "Number", &image->GetGameObject(), engine::RectLayout{},
                                          std::to_string(level));
            buttons_.push_back(&image->GetGameObject());
            selection_->LevelButton.emplace_back(&image->GetGameObject());
        }
    }
    // `level` counts from 1. The picture decides the result, while a label that disagrees with it
    // fails the test, so each call also checks that the two are switched together.
    bool ShowsUnlocked(int level) const {
        GameObject* button = buttons_[static_cast<size_t>(level - 1)];
        const bool picture = button->GetComponent<engine::Image>()->GetSprite() == unlocked_;
        const bool label =
            button->GetTransform().Children().front()->GetGameObject().GetComponent<engine::Text>()->Enabled();
        EXPECT_EQ(picture, label) << "picture and label agree for level " << level;
        return picture;
    }
    int UnlockedShown() const {
        int n = 0;
        for (int level = 1; level <= GameEnums::iTotalLevels; ++level) n += ShowsUnlocked(level) ? 1 : 0;
        return n;
    }

    // One sprite of each kind serves all the buttons, so ShowsUnlocked() can tell a button's state
    // by comparing with this one.
    engine::SpritePtr unlocked_ = engine::Sprite::FromTexture(engine::Texture::Solid(2, 2, 40, 200, 80));
    engine::SpritePtr locked_ = engine::Sprite::FromTexture(engine::Texture::Solid(2, 2, 90, 90, 90));
    LevelSelection* selection_ = nullptr;
    std::vector<GameObject*> buttons_;
};

TEST_F(LevelSelectionTest, FirstVisitUnlocksOnlyTheFirstLevel) {
    Open();
    // No frame has run yet, so the first-visit value is in the store by the time Open() returns.
    EXPECT_EQ(store_->GetInt(GameEnums::sTotalUnlockedLevels), 1);
    Frames(1);
    EXPECT_EQ(LevelSelection::instance.Get(), selection_);
    EXPECT_EQ(UnlockedShown(), 1);
    EXPECT_TRUE(ShowsUnlocked(1));
    // With 1 level unlocked, 2 is beyond the limit and the scene stays. The press on level 1 then
    // sets the current level at once, but the scene changes only with the next frame.
    selection_->OnLevelClick(2);
    Frames(1);
    EXPECT_EQ(SceneName(), "Test");
    selection_->OnLevelClick(1);
    EXPECT_EQ(GameEnums::iCurrentLevel, 1);
    Frames(1);
    EXPECT_EQ(SceneName(), "Loading");
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Level1");
    EXPECT_EQ(LevelSelection::instance.Get(), nullptr) << "never points at a destroyed screen";
}

// One press on `pressed` while `unlocked` is stored. For example {3, 4, false}: 4 is above 3, so
// nothing starts.
struct PressCase {
    int unlocked;
    int pressed;
    bool starts;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << "level " << c.pressed << " with " << c.unlocked << " unlocked"; }

class LevelSelectionPress : public LevelSelectionTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(LevelSelectionPress, StartsUnlockedLevelsThroughLoading) {
    const PressCase c = GetParam();
    // Stored ahead of Open() so that the opening look uses it. A stored 0 stays 0 and shows no
    // level unlocked, unlike a missing value, which the first visit turns into 1.
    store_->SetInt(GameEnums::sTotalUnlockedLevels, c.unlocked);
    Open();
    Frames(1);
    EXPECT_EQ(UnlockedShown(), std::min(c.unlocked, GameEnums::iTotalLevels));
    selection_->OnLevelClick(c.pressed);
    Frames(1);
    EXPECT_EQ(SceneName(), c.starts ? "Loading" : "Test");
    // A refused press must leave both globals as they were: the target at "Menu" and the current
    // level at 1.
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, c.starts ? "Level" + std::to_string(c.pressed) : "Menu");
    EXPECT_EQ(GameEnums::iCurrentLevel, c.starts ? c.pressed : 1);
}

INSTANTIATE_TEST_SUITE_P(Locks, LevelSelectionPress,
                         ::testing::Values(PressCase{3, 3, true}, PressCase{3, 4, false}, PressCase{3, 1, true},
                                           PressCase{11, 2, true}, PressCase{1, 11, false},
                                           // Level 11's data is not there: "coming soon", never started.
                                           PressCase{11, 11, false}, PressCase{0, 1, false}));

TEST_F(LevelSelectionTest, LockIsReadAtThePressPicturesAtTheStart) {
    Open();
    Frames(1);
    store_->SetInt(GameEnums::sTotalUnlockedLevels, 11);  // the garage's share reward, say
    EXPECT_EQ(UnlockedShown(), 1) << "pictures stay as drawn at the start";
    // Level 3 still shows the locked picture here. The press passes because the count is looked up
    // now, and 3 is within 11.
    selection_->OnLevelClick(3);
    Frames(1);
    EXPECT_EQ(SceneName(), "Loading");
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "Level3");
}

TEST_F(LevelSelectionTest, CheckForLocksRedrawsFromTheStore) {
    Open();
    Frames(1);
    store_->SetInt(GameEnums::sTotalUnlockedLevels, 11);
    // Neither redraw needs a frame: the pictures are right as soon as CheckForLocks() or
    // SetUnlockedLevelCount() returns.
    selection_->CheckForLocks();
    EXPECT_EQ(UnlockedShown(), 11);
    selection_->SetUnlockedLevelCount(4);
    EXPECT_EQ(UnlockedShown(), 4);
    EXPECT_TRUE(ShowsUnlocked(4));
    EXPECT_FALSE(ShowsUnlocked(5));
}

TEST_F(LevelSelectionTest, BackButtonAndBackKeyLeadToTheGarageThroughLoading) {
    Open();
    Frames(1);
    selection_->OnBackClick();
    Frames(1);
    EXPECT_EQ(SceneName(), "Loading");
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "TrainSelection");

    // The second half starts over in a new scene. Without the reset the target would still read
    // "TrainSelection" from the button press, and the back key check would prove nothing. The old
    // button pointers belong to the scene that was left, so they are dropped before Open() appends
    // new ones.
    engine_.Scenes().LoadScene("Test");
    GameEnums::ResetGlobals();
    buttons_.clear();
    Open();
    Frames(1);
    PressBack();
    EXPECT_EQ(SceneName(), "Loading");
    EXPECT_EQ(GameEnums::sSceneToBeLoaded, "TrainSelection");
}

}  // namespace
