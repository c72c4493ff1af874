// Level1's hints go as soon as the driver does what they ask.

#include <gtest/gtest.h>

#include "level/HelpManager.h"
#include "level/TrainController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Scrollbar.h"
#include "scenes/level/LevelSceneFixture.h"

namespace {

using namespace game;

class HintDismissal : public level_test::LevelSceneFixture {};

TEST_F(HintDismissal, EachHintGoesWhenTheDriverDoesWhatItAsks) {
    Load("Level1");
    Run(2.5);  // the panel is up with the throttle hint
    HelpManager* hints = HelpManager::instance.Get();
    TrainController* c = TrainController::instance.Get();
    ASSERT_TRUE(hints != nullptr && c != nullptr);
    ASSERT_TRUE(hints->speed->ActiveInHierarchy());
    // Seen, not waiting behind other cards: the train stands at the station it
    // starts from, which asks for nothing.
    EXPECT_FALSE(Find("StationCallCard")->ActiveInHierarchy());
    EXPECT_GT(hints->speed->GetComponent<engine::CanvasGroup>()->Alpha(), 0.99f);
    c->MoveLiveLever(0.5f);
    Run(0.05);
    EXPECT_FALSE(hints->speed->ActiveInHierarchy());
    // The horn hint waited behind it and has its turn now, for a few seconds.
    const auto seen = [](engine::GameObject* card) {
        return card->ActiveInHierarchy() && card->GetComponent<engine::CanvasGroup>()->Alpha() > 0.99f;
    };
    Run(0.05);
    EXPECT_TRUE(seen(hints->horn));
    Run(HelpManager::kHintSeconds - 0.5);
    EXPECT_TRUE(seen(hints->horn));
    Run(1.0);
    EXPECT_FALSE(hints->horn->ActiveInHierarchy());

    hints->OnCamEnable();
    Run(0.5);
    EXPECT_TRUE(hints->cam->ActiveInHierarchy());  // it waits for the driver
    c->CameraCheck();
    Run(0.05);
    EXPECT_FALSE(hints->cam->ActiveInHierarchy());

    hints->OnTurnEnable();
    Run(0.5);
    EXPECT_TRUE(hints->turn->ActiveInHierarchy());
    c->TurnRight();
    Run(0.05);
    EXPECT_FALSE(hints->turn->ActiveInHierarchy());

    hints->OnWarningEnable();
    Run(0.5);
    EXPECT_TRUE(hints->WarningText->ActiveInHierarchy());
    c->BrakePressed();
    Run(0.05);
    EXPECT_FALSE(hints->WarningText->ActiveInHierarchy());
}

}  // namespace
