// The driving HUD at the screens players use: hint cards beside their
// controls, never over a button, the speedometer or a control's caption; the
// speedometer's needle at rest clear of its numbers; the key help readable.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/LevelManager.h"
#include "level/TrainController.h"
#include "platform/core/Transform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelSceneFixture.h"
#include "level/StationStop.h"

namespace {

using game::TrainController;

class HudLayout : public level_test::LevelSceneFixture {
protected:
    engine::UiRect Rect(const std::string& name) {
        engine::GameObject* g = Find(name);
        EXPECT_NE(g, nullptr) << name;
        return g == nullptr ? engine::UiRect{} : g->GetComponent<engine::RectTransform>()->ScreenRect();
    }
};

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

const char* const kCards[] = {"SpeedHint", "ReverseHint", "HornHint", "BrakeHint",
                              "CamHint",   "TurnHint",    "SignalHint", "WarningText"};

TEST_F(HudLayout, HintCardsCoverNoControlCaptionOrSpeedometerOnWideNarrowAndSquareScreens) {
    Load("Level1");
    Run(0.1);
    engine::Screen* screen = engine_.GetServices().Get<engine::Screen>();
    ASSERT_NE(screen, nullptr);
    for (const bool cab : {false, true}) {
        if (cab) TrainController::instance->CameraCheck();  // the cab view and its dashboard
        ASSERT_EQ(TrainController::instance->ShowsCab(), cab);
        for (const engine::Screen size : {engine::Screen{1280, 720}, engine::Screen{844, 390}, engine::Screen{1024, 768}}) {
            *screen = size;
            Run(0.05);
            // What a card must leave uncovered: every control on the driving screen and what reads beside them.
            std::vector<std::pair<std::string, engine::UiRect>> keep;
            for (const char* name : {"Speedometer", "SpeedPanel", "scrollbarCaption", "Rev_DriveBtnCaption",
                                     "TurnLeverCaption", "TurnLiver", "TimePanel", "NextStationPanel",
                                     "Dashboard_ScrollbarCaption", "Rev_DriveDashboardBtnCaption"}) {
                if (Find(name)->ActiveInHierarchy()) keep.emplace_back(name, Rect(name));  // else the other layout's
            }
            // Buttons and levers by their own rectangles: the two layouts share names (BrakeBtn, HornBtn).
            for (engine::Selectable* s :
                 Find("LevelCanvas")->GetComponentsInChildren<engine::Selectable>(false)) {
                keep.emplace_back(s->GetGameObject().Name(),
                                  s->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect());
            }
            for (const char* card : kCards) {
                Find(card)->SetActive(true);
                Run(0.02);
                const engine::UiRect c = Rect(card);
                EXPECT_GT(c.Width(), 100.0f) << card;
                for (const auto& [other, rect] : keep) {
                    EXPECT_FALSE(Overlap(c, rect))
                        << card << " covers " << other << " on " << size.width << "x" << size.height << (cab ? " (cab)" : "");
                }
                Find(card)->SetActive(false);
            }
        }
    }
}

TEST_F(HudLayout, TheNeedleAtRestLiesClearOfEveryNumberAndTheKeyHelpIsReadable) {
    Load("Level1");
    Run(0.2);
    const engine::UiRect needle = Rect("speedNeedle");
    ASSERT_GT(needle.Width(), 50.0f);  // lying down: the train stands
    for (int s = 0; s <= 180; s += 30) {
        EXPECT_FALSE(Overlap(needle, Rect("Mark" + std::to_string(s)))) << "the needle lies over " << s;
    }
    const engine::Text* help = Find("KeyHelp")->GetComponent<engine::Text>();
    EXPECT_GE(help->FontSize(), 20.0f);
    // Each of its lines fits its box at that size: a copy that would shrink to fit keeps the size.
    engine::FontLibrary fonts;
    const engine::Font* font = fonts.Get(engine::FontStyle::Regular, 32);
    if (font == nullptr) GTEST_SKIP() << "DejaVu fonts are not installed";
    const float width = Find("KeyHelp")->GetComponent<engine::RectTransform>()->RectSize().x;
    engine::Text fitted(help->GetText(), help->FontSize(), engine::Vec4(1.0f), help->Alignment(), help->Style());
    fitted.SetShrinkToFit(true);
    EXPECT_FLOAT_EQ(fitted.DrawnSize(*font, width), help->FontSize());
}

TEST_F(HudLayout, AtTheArrivalThePassengersWalkOutInViewBesideTheCompleteCard) {
    Load("Level1");
    Run(0.2);
    engine::GameObject* passenger = Find("Passenger1");
    ASSERT_NE(passenger, nullptr);
    const engine::Vec3 aboard = passenger->GetTransform().Position();
    // A stop mark just ahead brings the stop bar up, as on the way into the station.
    Find("StationStop")->GetComponent<game::StationStop>()->plan.stopMark = 100.0f;
    Run(0.1);
    ASSERT_TRUE(Find("StopBar")->ActiveInHierarchy());
    ASSERT_NE(game::LevelManager::instance.Get(), nullptr);
    game::LevelManager::instance->OnLevelComplete();
    Run(2.0);
    ASSERT_TRUE(Find("LC_PopUp")->ActiveInHierarchy());
    EXPECT_GT(glm::length(passenger->GetTransform().Position() - aboard), 0.5f) << "the doors opened, nobody came out";
    // The view from ahead looks back along the train; Level1's platform is on the train's left,
    // the picture's right: the card keeps to the left half.
    EXPECT_EQ(TrainController::instance->camCount, 3);
    const engine::UiRect card = Rect("LC_PopUpPanel");
    EXPECT_GT(card.Width(), 500.0f);
    EXPECT_LE(card.max.x, 640.0f + 1.0f);
    EXPECT_FALSE(Find("StopBar")->ActiveInHierarchy()) << "the stop bar hides the platform";
}

}  // namespace
