// The driving HUD at the screens players use: hint cards never over a button,
// the speedometer, a read-out or a control's caption; the view ahead clear and
// no two read-outs over each other; controls a finger wide and text readable on
// a small phone; the speedometer's needle at rest clear of its numbers; the key
// help readable.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/LevelManager.h"
#include "level/TrainController.h"
#include "platform/core/Transform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "scenes/level/LevelLayout.h"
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

const char* const kCards[] = {"SpeedHint", "ReverseHint", "HornHint",   "BrakeHint",      "CamHint",
                              "TurnHint",  "SignalHint",  "WarningText", "OverspeedNotice"};

/// The screens players use: a desktop window, a small phone (844×390 points), a
/// wide phone (2400×1080 pixels) and a tablet-like 4:3.
const engine::Screen kScreens[] = {{1280, 720}, {844, 390}, {2400, 1080}, {1024, 768}};

/// The read-outs and cards that stand on the screen at once while driving (the
/// wrong-line notice stands instead of the station's and the signal's read-outs,
/// the key help gives way to the stop bar).
const char* const kReadOuts[] = {"TimePanel",      "NextStationPanel", "SignalRepeater", "RouteGuidance", "StopBar",
                                 "SpeedLimitSign", "SpeedPanel",       "Speedometer",    "BrakeHint",     "SignalHint"};

TEST_F(HudLayout, HintCardsCoverNoControlCaptionOrSpeedometerOnWideNarrowAndSquareScreens) {
    Load("Level1");
    Run(0.1);
    engine::Screen* screen = engine_.GetServices().Get<engine::Screen>();
    ASSERT_NE(screen, nullptr);
    for (const bool cab : {false, true}) {
        if (cab) TrainController::instance->CameraCheck();  // the cab view and its dashboard
        ASSERT_EQ(TrainController::instance->ShowsCab(), cab);
        for (const engine::Screen size : kScreens) {
            *screen = size;
            for (const char* name : {"SignalRepeater", "RouteGuidance", "SpeedLimitSign"}) Find(name)->SetActive(true);
            Run(0.05);
            // What a card must leave uncovered: every control on the driving screen and what reads beside them.
            std::vector<std::pair<std::string, engine::UiRect>> keep;
            for (const char* name : {"Speedometer", "SpeedPanel", "scrollbarCaption", "Rev_DriveBtnCaption", "TurnLiver",
                                     "TimePanel", "NextStationPanel", "SignalRepeater", "RouteGuidance", "SpeedLimitSign",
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

/// Every element shown on the driving screen that draws something, with its rectangle on screen.
std::vector<std::pair<std::string, engine::UiRect>> Drawn(engine::GameObject& canvas) {
    std::vector<std::pair<std::string, engine::UiRect>> drawn;
    for (engine::Graphic* g : canvas.GetComponentsInChildren<engine::Graphic>(false)) {
        if (!g->Enabled() || g->Tint().a * g->Colour().a <= 0.01f) continue;
        const auto* rect = g->GetGameObject().GetComponent<engine::RectTransform>();
        if (rect != nullptr) drawn.emplace_back(g->GetGameObject().Name(), rect->ScreenRect());
    }
    return drawn;
}

TEST_F(HudLayout, TheViewAheadStaysClearAndNoTwoReadOutsOverlapOnEveryScreen) {
    // Driving with everything up that can be up at once: the read-outs of the way
    // ahead, the stop bar, the limit, two cards in the card stack.
    Load("Level1");
    Run(0.1);
    engine::Screen* screen = engine_.GetServices().Get<engine::Screen>();
    ASSERT_NE(screen, nullptr);
    for (const bool cab : {false, true}) {
        if (cab) TrainController::instance->CameraCheck();
        for (const engine::Screen size : kScreens) {
            *screen = size;
            for (const char* name : kReadOuts) Find(name)->SetActive(true);
            Run(0.05);
            const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) + (cab ? " (cab)" : "");
            engine::Canvas* canvas = Find("LevelCanvas")->GetComponent<engine::Canvas>();
            const float scale = canvas->ScaleFactor();
            for (const engine::UiRect view :
                 {game::LevelLayout::ViewAhead(canvas->Size()), game::LevelLayout::MiddleThird(canvas->Size())}) {
                const engine::UiRect clear{view.min * scale, view.max * scale};
                for (engine::GameObject* root : {Find("LevelCanvas"), Find("HintCanvas")}) {
                    for (const auto& [name, rect] : Drawn(*root)) {
                        EXPECT_FALSE(Overlap(rect, clear)) << name << " stands in the view ahead on " << where;
                    }
                }
            }
            // A card that waits for the card stack's slot is not seen (its group's opacity 0).
            const auto seen = [this](const char* name) {
                const auto* group = Find(name)->GetComponent<engine::CanvasGroup>();
                return group == nullptr || group->Alpha() > 0.0f;
            };
            for (size_t i = 0; i < std::size(kReadOuts); ++i) {
                for (size_t j = i + 1; j < std::size(kReadOuts); ++j) {
                    if (!seen(kReadOuts[i]) || !seen(kReadOuts[j])) continue;
                    EXPECT_FALSE(Overlap(Rect(kReadOuts[i]), Rect(kReadOuts[j])))
                        << kReadOuts[i] << " and " << kReadOuts[j] << " overlap on " << where;
                }
            }
        }
    }
}

TEST_F(HudLayout, OnASmallPhoneEveryControlIsAFingerWideAndEveryLineReadable) {
    // 844×390 points, a phone held sideways: 48 points a control both ways, 14 a line of text.
    Load("Level1");
    Run(0.1);
    engine::Screen* screen = engine_.GetServices().Get<engine::Screen>();
    ASSERT_NE(screen, nullptr);
    *screen = engine::Screen{844, 390};
    for (const char* name : kReadOuts) Find(name)->SetActive(true);
    for (const bool cab : {false, true}) {
        if (cab) TrainController::instance->CameraCheck();
        Run(0.05);
        for (engine::Selectable* s : Find("LevelCanvas")->GetComponentsInChildren<engine::Selectable>(false)) {
            const engine::UiRect r = s->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.Width(), 48.0f) << s->GetGameObject().Name() << (cab ? " (cab)" : "");
            EXPECT_GE(r.Height(), 48.0f) << s->GetGameObject().Name() << (cab ? " (cab)" : "");
        }
        const float scale = Find("LevelCanvas")->GetComponent<engine::Canvas>()->ScaleFactor();
        for (engine::GameObject* root : {Find("LevelCanvas"), Find("HintCanvas")}) {
            for (const engine::Text* t : root->GetComponentsInChildren<engine::Text>(false)) {
                // The key help shows only once a keyboard is used, never on a phone.
                if (t->GetText().empty() || t->GetGameObject().Name() == "KeyHelp") continue;
                EXPECT_GE(t->FontSize() * scale, 14.0f) << t->GetGameObject().Name() << " \"" << t->GetText() << "\"";
            }
        }
    }
    // The level's cards: pause, complete, failed.
    const float scale = Find("LevelCanvas")->GetComponent<engine::Canvas>()->ScaleFactor();
    for (const char* popUp : {"PausePopUp", "LC_PopUp", "LF_PopUp"}) {
        Find(popUp)->SetActive(true);
        Run(2.0);  // grown in
        for (engine::Selectable* s : Find(popUp)->GetComponentsInChildren<engine::Selectable>(false)) {
            const engine::UiRect r = s->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.Height(), 48.0f) << popUp << " " << s->GetGameObject().Name();
            EXPECT_GE(r.Width(), 48.0f) << popUp << " " << s->GetGameObject().Name();
        }
        for (const engine::Text* t : Find(popUp)->GetComponentsInChildren<engine::Text>(false)) {
            // The pause card's keys show only once a keyboard is used.
            if (t->GetText().empty() || t->GetGameObject().Name() == "PauseKeys") continue;
            EXPECT_GE(t->FontSize() * scale, 14.0f) << popUp << " " << t->GetGameObject().Name();
        }
        Find(popUp)->SetActive(false);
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
    EXPECT_GE(card.min.x, 20.0f) << "the card stands flush with the screen's edge";
    EXPECT_FALSE(Find("StopBar")->ActiveInHierarchy()) << "the stop bar hides the platform";
}

}  // namespace
