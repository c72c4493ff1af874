// The driver's choice for the next junction is shown until the next choice: the
// chosen turn button is lit, the points indicator's arrow leans to the choice,
// and the keys 1/2/3 and Q/E choose as the buttons do.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelSceneFixture.h"
#include "level/TurnChoice.h"

namespace {

using namespace game;

// Loads Level1 for each test and keeps its single TurnChoice. The tests inject touches or keys,
// run the engine so that the input is handled, then compare TrainController's turnVal with what
// the buttons, arrow and lever show.
class TurnChoiceShown : public level_test::LevelSceneFixture {
protected:
    void SetUp() override {
        Load("Level1");
        Run(0.1);
        const auto choices = engine_.Scenes().FindObjectsOfType<TurnChoice>(true);
        // A failed ASSERT in SetUp also skips the test body, so the tests can use choice_ without
        // a null check.
        ASSERT_EQ(choices.size(), 1u);
        choice_ = choices.front();
    }
    engine::Vec4 Face(const char* button) {
        return Find(button)->GetTransform().Find("Background")->GetGameObject().GetComponent<engine::Image>()->Colour();
    }
    /// Which of the three buttons is lit: −1, 0, +1, or 2 when not exactly one.
    int Lit() {
        // The 2 stands for "not exactly one": with left and right both lit, lit ends as 1 but
        // count is 2, so 2 comes back and matches no turn.
        int lit = 2, count = 0;
        // Left to right, because i - 1 turns the index into the turn value: TurnRightBtn at index
        // 2 gives 1.
        const char* names[] = {"TurnLeftBtn", "TurnNoneBtn", "TurnRightBtn"};
        for (int i = 0; i < 3; ++i) {
            if (Face(names[i]) == choice_->chosen) {
                lit = i - 1;
                ++count;
            } else {
                EXPECT_EQ(Face(names[i]), choice_->other) << names[i];
            }
        }
        return count == 1 ? lit : 2;
    }
    float ArrowLean() {
        EXPECT_FALSE(choice_->arrows.empty());
        return choice_->arrows.front()->LocalEulerAngles().z;
    }
    // Press and release go in at the same point under one finger id, before the engine runs again.
    void TapButton(const char* name) {
        const engine::Vec2 at = Find(name)->GetComponent<engine::Button>()->ScreenCentre();
        input_->InjectTouch(12, engine::TouchAction::Down, at);
        input_->InjectTouch(12, engine::TouchAction::Up, at);
        Run(0.1);
    }
    // The release gets its own run, so the key is up again before the next one is pressed.
    void PressKey(engine::Key key) {
        input_->InjectKey(key, true);
        Run(0.05);
        input_->InjectKey(key, false);
        Run(0.05);
    }

    TurnChoice* choice_ = nullptr;
};

TEST_F(TurnChoiceShown, TheChosenButtonStaysLitUntilTheNextChoice) {
    EXPECT_EQ(Lit(), 0);  // straight on at the start
    EXPECT_NEAR(ArrowLean(), 0.0f, 0.5f);
    TapButton("TurnRightBtn");
    EXPECT_EQ(TrainController::instance->turnVal, 1);
    Run(5.0);  // it stays
    EXPECT_EQ(Lit(), 1);
    // Adding 360 before fmod makes a lean reported as -x or as 360 - x come out as the same 360 -
    // x.
    EXPECT_NEAR(std::fmod(ArrowLean() + 360.0f, 360.0f), 360.0f - TurnChoice::kArrowLean, 0.5f);
    TapButton("TurnLeftBtn");
    EXPECT_EQ(Lit(), -1);
    EXPECT_NEAR(ArrowLean(), TurnChoice::kArrowLean, 0.5f);
    TapButton("TurnNoneBtn");
    EXPECT_EQ(Lit(), 0);
}

TEST_F(TurnChoiceShown, TheLeverAndTheButtonsShowOneChoiceWhicheverMadeIt) {
    engine::Scrollbar* lever = Find("TurnLever")->GetComponent<engine::Scrollbar>();
    engine::Transform* stick = &Find("TurnLiver")->GetTransform();
    // The finger lands where the handle stands now, and the runs in between let press, slide and
    // lift be handled one after another.
    const auto drag = [&](float to) {
        // A finger on the handle slides it to `to` and lifts.
        input_->InjectTouch(13, engine::TouchAction::Down, lever->ScreenPointForValue(lever->Value()));
        Run(0.05);
        input_->InjectTouch(13, engine::TouchAction::Move, lever->ScreenPointForValue(to));
        Run(0.05);
        input_->InjectTouch(13, engine::TouchAction::Up, lever->ScreenPointForValue(to));
        Run(0.1);
    };
    // Each step starts from the choice the last one left, so the order matters. The nudge to 0.2
    // follows a left turn and must leave it at -1.
    const struct {
        const char* how;
        float slideTo;        ///< the lever slid there and let go (or a button tapped)
        const char* button;
        int turn;
    } steps[] = {
        {"lever to R", 0.9f, nullptr, 1},   {"button <", 0.0f, "TurnLeftBtn", -1}, {"lever nudged off the left end", 0.2f, nullptr, -1},
        {"lever to the middle", 0.55f, nullptr, 0}, {"button >", 0.0f, "TurnRightBtn", 1}, {"button |", 0.0f, "TurnNoneBtn", 0},
        {"lever to L", 0.1f, nullptr, -1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.how);
        if (s.button != nullptr) {
            TapButton(s.button);
        } else {
            drag(s.slideTo);
        }
        Run(2.0);  // the choice holds
        EXPECT_EQ(TrainController::instance->turnVal, s.turn);
        EXPECT_EQ(Lit(), s.turn);
        // The handle must settle at the place for its turn, not where the finger let go: slides to
        // 0.2 and to 0.1 both end at LeverPlace(-1).
        EXPECT_FLOAT_EQ(lever->Value(), TurnChoice::LeverPlace(s.turn));
        const float tilt = std::fmod(stick->LocalEulerAngles().z + 360.0f, 360.0f);
        // A right turn tilts the stick by -53.13, which the folding above turns into 306.87; a
        // left turn stays at 53.13.
        EXPECT_NEAR(tilt, s.turn == 0 ? 0.0f : (s.turn > 0 ? 360.0f - 53.13f : 53.13f), 0.5f);
    }
}

TEST_F(TurnChoiceShown, KeysChooseAsTheButtonsDo) {
    // Starting from straight on, every key asks for a turn other than the current one, so a key
    // that does nothing fails its row.
    const struct {
        engine::Key key;
        int turn;
    } cases[] = {{engine::Key::Digit3, 1}, {engine::Key::Digit1, -1}, {engine::Key::Digit2, 0},
                 {engine::Key::E, 1},      {engine::Key::Q, -1}};
    for (const auto& c : cases) {
        PressKey(c.key);
        EXPECT_EQ(TrainController::instance->turnVal, c.turn) << static_cast<int>(c.key);
        EXPECT_EQ(Lit(), c.turn) << static_cast<int>(c.key);
    }
    EXPECT_NE(Find("KeyHelp")->GetComponent<engine::Text>()->GetText().find("1/Q left  2 straight  3/E right"),
              std::string::npos);
}

TEST_F(TurnChoiceShown, Level1sPointsHintNamesTheWay) {
    EXPECT_EQ(Find("TurnHintText")->GetComponent<engine::Text>()->GetText(),
              "Hill Town: keep straight with < | >.");
}

}  // namespace
