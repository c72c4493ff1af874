/*
 * Checks that a panel grows from nothing to full size after a delay, and that its animator stays
 * off until the growth ends. The parameterised tests run the same steps for several times and
 * delays, and one more test leaves the animator out.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "meta/PanelTestFixture.h"
#include "meta/ScaleEffectHandler.h"
#include "platform/anim/Animator.h"
#include "platform/tween/Easing.h"

using namespace engine;
using game::ScaleEffectHandler;

struct ScaleCase {
    float time;
    float delay;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.time << " s after " << c.delay << " s"; }

class ScaleEffect : public PanelTestFixture, public ::testing::WithParamInterface<ScaleCase> {
protected:
    // The base class loads the scene that the panel is created in, so it goes first. The handler's
    // fields are all set inside the build scope.
    void SetUp() override {
        PanelTestFixture::SetUp();
        const ScaleCase c = GetParam();
        Engine::BuildScope build(engine_);
        panel_ = GetScene().CreateObject("Panel");
        panel_->GetTransform().SetLocalScale(Vec3(0.5f));  // whatever it was, the panel grows to full size
        animator_ = panel_->AddComponent<Animator>();
        handler_ = panel_->AddComponent<ScaleEffectHandler>();
        handler_->myAnimator = animator_;
        handler_->scaleTime = c.time;
        handler_->scaleDelay = c.delay;
    }
    float Scale() const { return panel_->GetTransform().LocalScale().x; }

    GameObject* panel_ = nullptr;
    Animator* animator_ = nullptr;
    ScaleEffectHandler* handler_ = nullptr;
};

TEST_P(ScaleEffect, GrowsFromNothingAfterItsDelayWithItsAnimatorOff) {
    const ScaleCase c = GetParam();
    // Checked before any frame: the starting scale of 0.5 is already gone.
    EXPECT_EQ(panel_->GetTransform().LocalScale(), Vec3(0.0f));
    EXPECT_FALSE(animator_->Enabled());
    Run(c.delay);
    EXPECT_EQ(Scale(), 0.0f) << "invisible for the whole delay";
    Run(c.time / 2.0);
    // Halfway through the time the panel is far beyond half size, because this ease is fastest at
    // its start.
    EXPECT_NEAR(Scale(), EaseValue(Ease::OutExpo, 0.5f), 1e-3f);
    EXPECT_FALSE(animator_->Enabled());
    Run(c.time / 2.0);
    EXPECT_EQ(panel_->GetTransform().LocalScale(), Vec3(1.0f));
    EXPECT_TRUE(animator_->Enabled());
}

TEST_P(ScaleEffect, HiddenMidwayKeepsTheAnimatorOffAndShowingAgainRestarts) {
    const ScaleCase c = GetParam();
    Run(c.delay + c.time / 2.0);
    panel_->SetActive(false);
    // Only half of the growth was left, so a growth that ran on while hidden would have ended by
    // now and switched the animator on.
    Run(c.time);
    EXPECT_FALSE(animator_->Enabled());
    // Showing the panel starts from zero again, with the whole delay before it grows.
    panel_->SetActive(true);
    EXPECT_EQ(Scale(), 0.0f);
    Run(c.delay);
    EXPECT_EQ(Scale(), 0.0f);
    Run(c.time);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(animator_->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Times, ScaleEffect,
                         ::testing::Values(ScaleCase{0.5f, 0.0f}, ScaleCase{0.5f, 0.25f}, ScaleCase{1.0f, 1.0f}));

class ScaleEffectHandlerTest : public PanelTestFixture {};

TEST_F(ScaleEffectHandlerTest, WorksWithoutAnAnimator) {
    GameObject* panel = nullptr;
    {
        Engine::BuildScope build(engine_);
        panel = GetScene().CreateObject("Panel");
        // `myAnimator` is left unset, and the growth must still reach full size. The delay keeps
        // its default, and 0.5 s is enough.
        panel->AddComponent<ScaleEffectHandler>()->scaleTime = 0.5f;
    }
    Run(0.5);
    EXPECT_EQ(panel->GetTransform().LocalScale(), Vec3(1.0f));
}
