/*
 * Checks that showing a panel fades its alpha from the start of its mode, 0 for a fade in and 1
 * for a fade out, to a given amount after a delay. Each case runs once straight through and once
 * with the panel hidden halfway and shown again. Two further tests cover a panel with a
 * CanvasGroup instead of an Image, and a stopped game clock.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "meta/FadeEffectHandler.h"
#include "meta/PanelTestFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace engine;
using game::FADETYPE;
using game::FadeEffectHandler;

namespace {
// The alpha of 0.9 is neither start value, so a fade that failed to set its start would be
// noticed.
const Vec4 kColour(0.2f, 0.4f, 0.6f, 0.9f);
}

// The value at half time lies midway between the other two: from 1 to 0.5 it is 0.75.
struct FadeCase {
    FADETYPE mode;
    float amount;
    float time;
    float delay;
    float atShow;     ///< alpha as the panel is shown
    float atHalf;     ///< alpha at delay + time / 2
    float atEnd;      ///< alpha at delay + time
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << (c.mode == FADETYPE::FadeIn ? "fade in" : "fade out") << " to " << c.amount << " in " << c.time << " s after " << c.delay << " s";
}

class FadeEffect : public PanelTestFixture, public ::testing::WithParamInterface<FadeCase> {
protected:
    // The fade's fields are set while the build scope is open. The caller reads the start alpha
    // with no frame run in between, so it must be in place once the scope closes.
    Image* MakePanel(const FadeCase& c) {
        Engine::BuildScope build(engine_);
        GameObject* panel = GetScene().CreateObject("Panel");
        auto* image = panel->AddComponent<Image>(kColour);
        auto* fade = panel->AddComponent<FadeEffectHandler>();
        fade->_fademode = c.mode;
        fade->fadeAmount = c.amount;
        fade->fadeTime = c.time;
        fade->fadeDelay = c.delay;
        return image;
    }
    // Red, green and blue are compared exactly because a fade may change only alpha, which gets a
    // small tolerance for its interpolation.
    static void ExpectColour(const Image& image, float alpha) {
        EXPECT_NEAR(image.Colour().a, alpha, 1e-4f);
        EXPECT_EQ(image.Colour().r, kColour.r);
        EXPECT_EQ(image.Colour().g, kColour.g);
        EXPECT_EQ(image.Colour().b, kColour.b);
    }
};

TEST_P(FadeEffect, FadesFromItsModesStartToTheAmount) {
    const FadeCase c = GetParam();
    Image* image = MakePanel(c);
    ExpectColour(*image, c.atShow);
    // During the delay the panel already has its start alpha and must hold it to the end of the
    // wait.
    if (c.delay > 0.0f) {
        Run(c.delay);
        ExpectColour(*image, c.atShow);
    }
    Run(c.time / 2.0);
    ExpectColour(*image, c.atHalf);
    Run(c.time / 2.0);
    ExpectColour(*image, c.atEnd);
    // Running on for a second shows that the alpha rests at the amount and does not overshoot or
    // begin again.
    Run(1.0);
    ExpectColour(*image, c.atEnd);
}

// The panel is hidden halfway through its fade; showing it again must start over, delay included,
// not resume.
TEST_P(FadeEffect, ShowingAgainRestartsFromTheStart) {
    const FadeCase c = GetParam();
    Image* image = MakePanel(c);
    GameObject& panel = image->GetGameObject();
    Run(c.delay + c.time / 2.0);
    panel.SetActive(false);
    Run(0.1);
    panel.SetActive(true);
    ExpectColour(*image, c.atShow);
    // A second tween left on the panel would go on writing alpha against the new one.
    EXPECT_EQ(TweenSystem::Of(engine_).TweensOf(panel).size(), 1u) << "the earlier fade was removed";
    Run(c.delay + c.time / 2.0);
    ExpectColour(*image, c.atHalf);
    Run(c.time / 2.0);
    ExpectColour(*image, c.atEnd);
}

INSTANTIATE_TEST_SUITE_P(Modes, FadeEffect,
                         ::testing::Values(FadeCase{FADETYPE::FadeIn, 1.0f, 0.5f, 0.0f, 0.0f, 0.5f, 1.0f},
                                           FadeCase{FADETYPE::fadeOut, 0.0f, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f},
                                           FadeCase{FADETYPE::FadeIn, 0.6f, 1.0f, 0.5f, 0.0f, 0.3f, 0.6f},
                                           FadeCase{FADETYPE::fadeOut, 0.5f, 2.0f, 1.0f, 1.0f, 0.75f, 0.5f}));

class FadeEffectHandlerTest : public PanelTestFixture {};

TEST_F(FadeEffectHandlerTest, PanelWithoutAnImageFadesItsCanvasGroup) {
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    {
        Engine::BuildScope build(engine_);
        panel = GetScene().CreateObject("Panel");
        group = panel->AddComponent<CanvasGroup>();
        // The mode and the delay keep their defaults; the expected 0 at once and 1 after 0.5 s
        // mean a fade in without delay.
        auto* fade = panel->AddComponent<FadeEffectHandler>();
        fade->fadeAmount = 1.0f;
        fade->fadeTime = 0.5f;
    }
    EXPECT_EQ(group->Alpha(), 0.0f);
    Run(0.5);
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(FadeEffectHandlerTest, StaysAtItsStartWhileGameTimeStandsStill) {
    engine_.Clock().SetTimeScale(0.0);
    Image* image = nullptr;
    {
        Engine::BuildScope build(engine_);
        GameObject* panel = GetScene().CreateObject("Panel");
        image = panel->AddComponent<Image>(kColour);
        auto* fade = panel->AddComponent<FadeEffectHandler>();
        fade->fadeAmount = 1.0f;
        fade->fadeTime = 0.5f;
    }
    // Four times the fade's length passes with no effect; afterwards the full 0.5 s is still
    // needed.
    Run(2.0);
    EXPECT_EQ(image->Colour().a, 0.0f);
    engine_.Clock().SetTimeScale(1.0);
    Run(0.5);
    EXPECT_EQ(image->Colour().a, 1.0f);
}
