/*
 * Steps the loading screen in frames of 1/60 s and checks the train's slide, the spinner's turn,
 * the moment of the scene change and the way out for a bad target. EnterLoading() registers a
 * "Loading" scene with real content and enters it. The target in GameEnums has to be set before
 * that call, and the object pointers may be used only until the next scene takes over.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "meta/LoadingPage.h"
#include "meta/LoadingRotate.h"
#include "meta/MenuTestFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

using engine::GameObject;
using game::GameEnums;
using game::LoadingPage;
using game::LoadingRotate;

namespace {

class LoadingPageTest : public MenuTestFixture {
protected:
    /// Enters a loading screen whose train starts at local x = `startX`.
    void EnterLoading(float startX = -500.0f) {
        // The builder stays registered after this call returns, so it takes `startX` by value.
        engine_.Scenes().Register("Loading", [this, startX](engine::Scene& scene) {
            train_ = scene.CreateObject("train");
            train_->GetTransform().SetLocalPosition(engine::Vec3(startX, 40.0f, 0.0f));
            spinner_ = scene.CreateObject("Spinner");
            spinner_->AddComponent<LoadingRotate>();
            page_ = scene.CreateObject("LoadingPage")->AddComponent<LoadingPage>();
            page_->train = train_;
        });
        engine_.Scenes().LoadScene("Loading");
    }
    float TrainX() const { return train_->GetTransform().LocalPosition().x; }

    GameObject* train_ = nullptr;
    GameObject* spinner_ = nullptr;
    LoadingPage* page_ = nullptr;
};

TEST_F(LoadingPageTest, TrainSlidesToX362FromDelayToFourPointTwoSeconds) {
    EnterLoading(-500.0f);
    Run(0.2);
    EXPECT_NEAR(TrainX(), -500.0f, 0.5f) << "still for the 0.2 s delay";
    Run(2.0);
    // The way is 362 - (-500) = 862, so half of it ends at x = -69. The train covers about 3.6
    // units a frame, and the tolerance of 4 allows for one frame of slack.
    EXPECT_NEAR(TrainX(), -500.0f + 0.5f * 862.0f, 4.0f) << "linear: half way after 2 s of sliding";
    EXPECT_FLOAT_EQ(train_->GetTransform().LocalPosition().y, 40.0f) << "only x is tweened";
    // This stops at 3.9 s, before the page hands over and the train is destroyed. 3.7 s of sliding
    // gives x of about 297.
    Run(1.7);
    EXPECT_NEAR(TrainX(), -500.0f + 3.7f / 4.0f * 862.0f, 4.0f);
    const auto tweens = engine::TweenSystem::Of(engine_).TweensOf(*train_);
    ASSERT_EQ(tweens.size(), 1u);
    const auto* move = dynamic_cast<const engine::MoveTween*>(tweens[0].get());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->To().x, LoadingPage::kTrainEndX);
}

TEST_F(LoadingPageTest, LoadsTheTargetAfterFourSecondsAndHandsOver) {
    GameEnums::sSceneToBeLoaded = "TrainSelection";
    EnterLoading();
    Run(3.9);
    EXPECT_EQ(SceneName(), "Loading");
    EXPECT_EQ(page_->_async, nullptr);
    EXPECT_LT(page_->Progress(), 0.9f);
    // Twelve frames pass the four-second mark, and six more leave time for the hand-over. `page_`
    // must not be read after this.
    Run(0.2);
    Run(0.1);
    EXPECT_EQ(SceneName(), "TrainSelection");
}

TEST_F(LoadingPageTest, SpinnerTurns400DegreesClockwiseInFourSeconds) {
    GameEnums::sSceneToBeLoaded = "TrainSelection";
    EnterLoading();
    double turned = 0.0;
    float last = 0.0f;
    for (int i = 0; i < 240; ++i) {
        engine_.Frame(kFrame);
        const float z = spinner_->GetTransform().LocalEulerAngles().z;
        // The angle wraps at a full turn, so the step is brought into -180 to 180 before it is
        // summed. A reading that goes from 0 to 358.3 counts as about -1.7, not as 358.3.
        float step = z - last;
        while (step > 180.0f) step -= 360.0f;
        while (step < -180.0f) step += 360.0f;
        turned += step;
        last = z;
    }
    EXPECT_NEAR(turned, -400.0, 2.0);
}

TEST_F(LoadingPageTest, EnteredFrozenItRunsAtNormalSpeed) {
    engine_.Clock().SetTimeScale(0.0);
    GameEnums::sSceneToBeLoaded = "Level1";
    EnterLoading();
    // No frame has run yet, so entering the scene is enough to restore the speed.
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0);
    Run(4.3);
    EXPECT_EQ(SceneName(), "Level1");
    EXPECT_EQ(engine_.Clock().TimeScale(), 1.0) << "the next scene does not start frozen";
}

struct BadTargetCase {
    const char* target;
    int warnings;
};

// PrintToString puts quotes around the text, which keeps the empty target visible in the output.
void PrintTo(const BadTargetCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.target)); }

class LoadingPageBadTarget : public LoadingPageTest, public ::testing::WithParamInterface<BadTargetCase> {};

TEST_P(LoadingPageBadTarget, LeadsToTheMenu) {
    const BadTargetCase c = GetParam();
    GameEnums::sSceneToBeLoaded = c.target;
    // The capture starts before the scene is entered, so a warning given on entry is counted too.
    engine::LogCapture log;
    EnterLoading();
    Run(4.3);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_EQ(log.Count("loading: no scene named"), c.warnings);
}

// "Menu" is the control case: the same end, but no warning. "menu" shows that scene names are
// matched by case.
INSTANTIATE_TEST_SUITE_P(Targets, LoadingPageBadTarget,
                         ::testing::Values(BadTargetCase{"Menu", 0}, BadTargetCase{"", 1},
                                           BadTargetCase{"Level99", 1}, BadTargetCase{"menu", 1}));

}  // namespace
