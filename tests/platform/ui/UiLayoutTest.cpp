// Canvas scaling with its least physical unit, the screen's safe area,
// anchored layout at two screen sizes, re-layout on resize, element transforms,
// and hit testing with the minimum touch size in dp.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"

using namespace engine;
using engine::testing::ExpectRectNear;
using engine::testing::UiTestScene;

TEST(CanvasScale, BlendsWidthAndHeightRatiosLogarithmicallyWithinTheScreen) {
    const Vec2 ref(1280, 720);
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 1.0f, 1.0f},
        {{2400, 1080}, 1.0f, 1.5f},
        {{640, 360}, 0.5f, 0.5f},
        // Taller than the reference: the blend of the two ratios...
        {{1280, 1440}, 0.0f, 1.0f},
        {{1280, 1440}, 0.5f, 1.0f},
        // ...never beyond the smaller one, so the whole 1280x720 stays on screen.
        {{2400, 1080}, 0.0f, 1.5f},
        {{2400, 1080}, 0.5f, 1.5f},
        {{1024, 768}, 1.0f, 0.8f},
        {{390, 844}, 1.0f, 390.0f / 1280.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Canvas::ComputeScale(c.screen, ref, c.match), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(CanvasScale, CanvasSizeFollowsTheScreen) {
    UiTestScene t(2400, 1080);
    EXPECT_NEAR(t.canvas->ScaleFactor(), 1.5f, 1e-5f);
    EXPECT_NEAR(t.canvas->Size().x, 1600.0f, 1e-3f);
    EXPECT_NEAR(t.canvas->Size().y, 720.0f, 1e-3f);
}

TEST(CanvasScale, AUnitIsNeverSmallerThanItsLeastPhysicalSize) {
    // Screen pixels, pixels per dp; the canvas's size in units and one unit in dp.
    const struct {
        int width, height;
        float pixelsPerDp;
        Vec2 size;
        float dpPerUnit;
    } cases[] = {
        {1280, 720, 1.0f, {1280, 720}, 1.0f},
        // A phone on its side: just the reference height at the least unit.
        {844, 390, 1.0f, {1558.15f, 720}, 390.0f / 720.0f},
        {2532, 1170, 3.0f, {1558.15f, 720}, 390.0f / 720.0f},
        {915, 412, 1.0f, {1599.0f, 720}, 412.0f / 720.0f},
        {2400, 1080, 2.625f, {1600, 720}, 1.5f / 2.625f},
        // Shorter than 390 dp: a smaller canvas, not smaller controls.
        {667, 375, 1.0f, {1231.4f, 692.3f}, 390.0f / 720.0f},
        {1334, 750, 2.0f, {1231.4f, 692.3f}, 390.0f / 720.0f},
        // Held upright: the reference width does not fit, the floor holds.
        {390, 844, 1.0f, {720, 1558.15f}, 390.0f / 720.0f},
    };
    for (const auto& c : cases) {
        UiTestScene t(c.width, c.height);
        t.screen->pixelsPerDp = c.pixelsPerDp;
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(t.canvas->Size().x, c.size.x, 0.1f) << where;
        EXPECT_NEAR(t.canvas->Size().y, c.size.y, 0.1f) << where;
        EXPECT_NEAR(t.canvas->DpPerUnit(), c.dpPerUnit, 1e-4f) << where;
        // What the layout is built from holds: UnitsForDp(48) units are 48 dp.
        RectTransform* control = UiFactory::CreateRect(*t.scene, "Control", t.Root(),
            RectLayout::Anchored(Anchor::kCenter, {0, 0}, Vec2(Canvas::UnitsForDp(48.0f))));
        EXPECT_GE(control->ScreenRect().Width() / c.pixelsPerDp, 48.0f - 1e-3f) << where;
    }
    // A screen that reports nonsense counts as one pixel to the dp.
    UiTestScene t(844, 390);
    t.screen->pixelsPerDp = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NEAR(t.canvas->ScaleFactor(), 390.0f / 720.0f, 1e-5f);
}

TEST(CanvasScale, NarrowScreenKeepsCentredPanelsAndCornersOnScreen) {
    // A 4:3 window: the canvas is 1280 units wide and taller than the reference.
    UiTestScene t(1024, 768);
    EXPECT_NEAR(t.canvas->Size().x, 1280.0f, 1e-3f);
    EXPECT_NEAR(t.canvas->Size().y, 960.0f, 1e-3f);
    RectTransform* card = UiFactory::CreateRect(*t.scene, "WideCard", t.Root(),
                                                RectLayout::Anchored(Anchor::kCenter, {0, 0}, {1160, 620}));
    RectTransform* corner = UiFactory::CreateRect(*t.scene, "Corner", &card->GetGameObject(),
                                                  RectLayout::Anchored(Anchor::kTopRight, {-14, -14}, {68, 68}));
    ExpectRectNear(card->ScreenRect(), {{48, 136}, {976, 632}});
    ExpectRectNear(corner->ScreenRect(), {{910.4f, 566.4f}, {964.8f, 620.8f}});
}

TEST(CanvasScale, ControlsKeepInsideTheSafeAreaAndOnlyBleedingElementsReachTheEdges) {
    // A 2532x1170 phone on its side: a notch on the left, rounded corners and the
    // home bar below.
    UiTestScene t(2532, 1170);
    t.screen->safeArea = Screen::Insets{141.0f, 141.0f, 0.0f, 63.0f};
    const UiRect safe{{141, 63}, {2391, 1170}};
    ExpectRectNear(t.canvas->SafeArea(), safe);
    // The reference rectangle is fitted to the safe area, not to the screen.
    EXPECT_NEAR(t.canvas->ScaleFactor(), 1107.0f / 720.0f, 1e-4f);
    const struct {
        const char* name;
        Vec2 anchor;
        Vec2 position;
    } corners[] = {{"BottomLeft", Anchor::kBottomLeft, {40, 40}},   {"BottomRight", Anchor::kBottomRight, {-40, 40}},
                   {"TopLeft", Anchor::kTopLeft, {24, -24}},         {"TopRight", Anchor::kTopRight, {-24, -24}},
                   {"Left", Anchor::kLeft, {0, 0}},                  {"Bottom", Anchor::kBottom, {0, 0}}};
    for (const auto& c : corners) {
        RectTransform* control =
            UiFactory::CreateRect(*t.scene, c.name, t.Root(), RectLayout::Anchored(c.anchor, c.position, {110, 90}));
        const UiRect r = control->ScreenRect();
        EXPECT_TRUE(safe.Contains(r.min) && safe.Contains(r.max)) << c.name << " at " << r.min.x << "," << r.min.y
                                                                  << " - " << r.max.x << "," << r.max.y;
    }
    RectTransform* shade = UiFactory::CreateRect(*t.scene, "Shade", t.Root(), RectLayout::FillScreen());
    ExpectRectNear(shade->ScreenRect(), {{0, 0}, {2532, 1170}});
    RectTransform* group = UiFactory::CreateRect(*t.scene, "Group", t.Root(), RectLayout::Fill());
    ExpectRectNear(group->ScreenRect(), safe);
    // In a group that fills the canvas, a shade still reaches the edges and a control keeps inside.
    RectTransform* inner = UiFactory::CreateRect(*t.scene, "InnerShade", &group->GetGameObject(), RectLayout::FillScreen());
    ExpectRectNear(inner->ScreenRect(), {{0, 0}, {2532, 1170}});
    RectTransform* desk = UiFactory::CreateRect(*t.scene, "Desk", &group->GetGameObject(),
                                                RectLayout::Stretch({0, 0}, {1, 0}, 0, 0, 0, -200).Bleeding());
    ExpectRectNear(desk->ScreenRect(), {{0, 0}, {2532, 200.0f * 1107.0f / 720.0f}});
    RectTransform* inGroup = UiFactory::CreateRect(*t.scene, "InGroup", &group->GetGameObject(),
                                                   RectLayout::Anchored(Anchor::kBottomLeft, {0, 0}, {110, 90}));
    EXPECT_TRUE(safe.Contains(inGroup->ScreenRect().min));
    // A group that does not fill its parent keeps its shades to itself.
    RectTransform* part = UiFactory::CreateRect(*t.scene, "Part", t.Root(), RectLayout::Fill(10.0f));
    RectTransform* partShade = UiFactory::CreateRect(*t.scene, "PartShade", &part->GetGameObject(), RectLayout::FillScreen());
    ExpectRectNear(partShade->ScreenRect(), part->ScreenRect());
    // A centred card on the shade stays whole on screen.
    RectTransform* card = UiFactory::CreateRect(*t.scene, "Card", &shade->GetGameObject(),
                                                RectLayout::Anchored(Anchor::kCenter, {0, 0}, {560, 560}));
    EXPECT_TRUE(safe.Contains(card->ScreenRect().min) && safe.Contains(card->ScreenRect().max));

    // Insets that would leave next to nothing are held to a quarter of each side.
    t.screen->safeArea = Screen::Insets{5000.0f, 0.0f, -20.0f, 0.0f};
    ExpectRectNear(t.canvas->SafeArea(), {{633, 0}, {2532, 1170}});
    // Without insets nothing moves.
    t.screen->safeArea = Screen::Insets{};
    ExpectRectNear(group->ScreenRect(), {{0, 0}, {2532, 1170}});
}

// Each element at both screen sizes: 1280×720 (scale 1) and 2400×1080 (scale 1.5, canvas 1600×720 units).
struct LayoutCase {
    const char* name;
    RectLayout layout;
    UiRect at1280;
    UiRect at2400;
};

TEST(RectTransformLayout, AnchoredElementsAtTwoScreenSizes) {
    const LayoutCase cases[] = {
        {"top-left", RectLayout::Anchored(Anchor::kTopLeft, {20, -20}, {100, 60}),
         {{20, 640}, {120, 700}}, {{30, 960}, {180, 1050}}},
        {"right edge", RectLayout::Anchored(Anchor::kRight, {-20, 0}, {100, 100}),
         {{1160, 310}, {1260, 410}}, {{2220, 465}, {2370, 615}}},
        {"centre", RectLayout::Anchored(Anchor::kCenter, {0, 0}, {200, 100}),
         {{540, 310}, {740, 410}}, {{1050, 465}, {1350, 615}}},
        {"bottom strip", RectLayout::Stretch({0, 0}, {1, 0}, 10, 10, 10, -90),
         {{10, 10}, {1270, 90}}, {{15, 15}, {2385, 135}}},
        {"fill with inset", RectLayout::Fill(10), {{10, 10}, {1270, 710}}, {{15, 15}, {2385, 1065}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene t;
        RectTransform* rt = UiFactory::CreateRect(*t.scene, c.name, t.Root(), c.layout);
        ExpectRectNear(rt->ScreenRect(), c.at1280);
        t.Resize(2400, 1080);  // the same element re-lays out on the next query
        ExpectRectNear(rt->ScreenRect(), c.at2400);
    }
}

TEST(RectTransformLayout, ChildrenFollowParentPositionScaleAndRotation) {
    UiTestScene t;
    RectTransform* panel = UiFactory::CreateRect(*t.scene, "Panel", t.Root(), RectLayout::Anchored(Anchor::kCenter, {0, 0}, {400, 200}));
    RectTransform* child = UiFactory::CreateRect(*t.scene, "Child", &panel->GetGameObject(),
                                                 RectLayout::Anchored(Anchor::kTopRight, {0, 0}, {100, 50}));
    ExpectRectNear(child->ScreenRect(), {{740, 410}, {840, 460}});

    // Scale the panel to half about its pivot (the screen centre).
    panel->GetTransform().SetLocalScale(Vec3(0.5f, 0.5f, 1.0f));
    ExpectRectNear(child->ScreenRect(), {{690, 385}, {740, 410}});

    // A quarter turn anticlockwise takes the top-right corner to the top-left.
    panel->GetTransform().SetLocalScale(Vec3(1.0f));
    panel->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 90));
    ExpectRectNear(child->ScreenRect(), {{540, 460}, {590, 560}}, 0.05f);

    // The local position of the object moves the element on top of its layout.
    panel->GetTransform().SetLocalEulerAngles(Vec3(0.0f));
    panel->GetTransform().SetLocalPosition(Vec3(-100, 50, 0));
    ExpectRectNear(panel->ScreenRect(), {{340, 310}, {740, 510}});
}

TEST(RectTransformLayout, ElementOutsideACanvasHasNoRect) {
    UiTestScene t;
    GameObject* loose = t.scene->CreateObject("Loose");
    RectTransform* rt = UiFactory::CreateRect(*t.scene, "Child", loose, RectLayout::Fill());
    EXPECT_FALSE(rt->Space().has_value());
    EXPECT_EQ(rt->GetCanvas(), nullptr);
}

// ---- hit testing --------------------------------------------------------------

namespace {

/// A screen of `width` × `height` pixels, `pixelsPerDp` to the dp.
struct ScreenSize {
    int width;
    int height;
    float pixelsPerDp;
};

void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height << " at " << s.pixelsPerDp << " px/dp"; }

}  // namespace

class HitTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    HitTest() : t(GetParam().width, GetParam().height) { t.screen->pixelsPerDp = GetParam().pixelsPerDp; }
    UiTestScene t;
};

TEST_P(HitTest, SmallButtonsHaveAtLeastTheMinimumTouchArea) {
    const Vec2 screen(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    Button* small = UiFactory::CreateButton(*t.scene, "Small", t.Root(), RectLayout::Anchored(Anchor::kCenter, {0, 0}, {8, 8}), "");
    const float dp = GetParam().pixelsPerDp;
    const Vec2 centre = screen * 0.5f;

    // 23 dp from the centre lies in the grown 48 dp area; 25 dp does not.
    EXPECT_EQ(t.ui->HitTest(t.engine, centre + Vec2(23.0f * dp, 0)).selectable, small);
    EXPECT_EQ(t.ui->HitTest(t.engine, centre + Vec2(0, -23.0f * dp)).selectable, small);
    EXPECT_FALSE(t.ui->HitTest(t.engine, centre + Vec2(25.0f * dp, 0)));
    EXPECT_TRUE(small->ContainsScreenPoint(centre + Vec2(23.0f * dp, 23.0f * dp)));
    EXPECT_FALSE(small->ContainsScreenPoint(centre + Vec2(25.0f * dp, 0)));
    // A button scaled up is grown only as far as a finger needs.
    small->GetTransform().SetLocalScale(Vec3(4.0f));
    EXPECT_TRUE(small->ContainsScreenPoint(centre + Vec2(23.0f * dp, 0)));
    EXPECT_FALSE(small->ContainsScreenPoint(centre + Vec2(25.0f * dp, 0)));
}

TEST_P(HitTest, TopmostWidgetTakesThePointAndExactHitsBeatGrownMargins) {
    const float s = t.canvas->ScaleFactor();
    // Half of a finger's 48 dp, in canvas units.
    const float reach = 24.0f * GetParam().pixelsPerDp / s;
    ASSERT_GT(reach, 12.0f);
    Image* panel = UiFactory::CreatePanel(*t.scene, "Panel", t.Root(), RectLayout::Anchored(Anchor::kBottomLeft, {0, 0}, {600, 400}, {0, 0}), Vec4(1));
    GameObject* p = &panel->GetGameObject();
    // B first, so that A is drawn above it and is tested first.
    Button* b = UiFactory::CreateButton(*t.scene, "B", p, RectLayout::Anchored(Anchor::kBottomLeft, {122, 100}, {60, 20}, {0, 0}), "");
    Button* a = UiFactory::CreateButton(*t.scene, "A", p, RectLayout::Anchored(Anchor::kBottomLeft, {100, 100}, {20, 20}, {0, 0}), "");
    Button* over = UiFactory::CreateButton(*t.scene, "Over", p, RectLayout::Anchored(Anchor::kBottomLeft, {300, 100}, {100, 100}, {0, 0}), "");
    Button* under = UiFactory::CreateButton(*t.scene, "Under", p, RectLayout::Anchored(Anchor::kBottomLeft, {300, 100}, {100, 100}, {0, 0}), "");
    // "Under" was created later, so it is drawn on top of "Over" and takes the point.
    EXPECT_EQ(t.ui->HitTest(t.engine, Vec2(350, 150) * s).selectable, under);
    (void)over;

    // In A's grown margin but exactly on B: B. In A's margin over the bare panel: A.
    EXPECT_EQ(t.ui->HitTest(t.engine, Vec2(124, 110) * s).selectable, b);
    EXPECT_EQ(t.ui->HitTest(t.engine, Vec2(110, 110 + 0.5f * (10.0f + reach)) * s).selectable, a);
    // On the panel away from any button: the panel takes the point, no control.
    const UiSystem::Hit onPanel = t.ui->HitTest(t.engine, Vec2(500, 300) * s);
    EXPECT_EQ(onPanel.graphic, panel);
    EXPECT_EQ(onPanel.selectable, nullptr);
    EXPECT_FALSE(t.ui->HitTest(t.engine, Vec2(700, 300) * s));
}

// A desktop window, a big one, a phone at its CSS pixels and the same phone at its device pixels.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, HitTest,
                         ::testing::Values(ScreenSize{1280, 720, 1.0f}, ScreenSize{2400, 1080, 1.0f},
                                           ScreenSize{844, 390, 1.0f}, ScreenSize{2532, 1170, 3.0f}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height) + "At" +
                                    std::to_string(static_cast<int>(i.param.pixelsPerDp)) + "PxPerDp";
                         });

TEST(HitTestVisibility, InactiveWidgetsAndPassThroughGroupsTakeNothing) {
    UiTestScene t;
    Button* button = UiFactory::CreateButton(*t.scene, "B", t.Root(), RectLayout::Anchored(Anchor::kCenter, {0, 0}, {200, 100}), "B");
    const Vec2 centre(640, 360);
    ASSERT_EQ(t.ui->HitTest(t.engine, centre).selectable, button);

    button->GetGameObject().SetActive(false);
    EXPECT_FALSE(t.ui->HitTest(t.engine, centre));
    button->GetGameObject().SetActive(true);

    auto* group = t.Root()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_FALSE(t.ui->HitTest(t.engine, centre));
    group->SetBlocksRaycasts(true);

    t.canvas->SetEnabled(false);
    EXPECT_FALSE(t.ui->HitTest(t.engine, centre));
    t.canvas->SetEnabled(true);
    EXPECT_EQ(t.ui->HitTest(t.engine, centre).selectable, button);
}

TEST(HitTestVisibility, HigherSortOrderCanvasIsOnTop) {
    UiTestScene t;
    Canvas* overlay = UiFactory::CreateCanvas(*t.scene, "Overlay", 10);
    Button* below = UiFactory::CreateButton(*t.scene, "Below", t.Root(), RectLayout::Fill(), "");
    // Enable order would put the overlay on top; the sort order decides.
    Button* above = UiFactory::CreateButton(*t.scene, "Above", &overlay->GetGameObject(), RectLayout::Fill(), "");
    overlay->SetSortOrder(-1);
    EXPECT_EQ(t.ui->HitTest(t.engine, {640, 360}).selectable, below);
    overlay->SetSortOrder(10);
    EXPECT_EQ(t.ui->HitTest(t.engine, {640, 360}).selectable, above);
}
