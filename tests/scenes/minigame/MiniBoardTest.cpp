// The toy-train boards as the player sees them, built in-process from the game's
// mini-level files: every blob shadow belongs to one small thing (no dark
// smudge over the board at the qualities that draw shadows), every signal
// and switch takes a finger anywhere 24 dp round it, at phone shapes too, and
// the first level's hint hands point at the switch and the signal themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "minigame/MiniGameState.h"
#include "minigame/MiniTutorial.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "minigame/SwithchManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchTarget.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/FollowWorldPoint.h"
#include "platform/ui/RectTransform.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/minigame/MiniGameScenes.h"
#include "support/TestAssets.h"

namespace {

/// A board on a screen of `width` × `height` pixels, `pixelsPerDp` to the dp.
class Board {
public:
    // The screen's size goes in with the services, but the density can only be set once the
    // systems have made the Screen. Of the game's own scenes only the mini-levels are registered;
    // an empty scene takes the Menu's name.
    Board(int width = 1280, int height = 720, float pixelsPerDp = 1.0f) {
        engine::ResetProcessState();
        engine::RunServices services;
        services.screenWidth = width;
        services.screenHeight = height;
        services.store = std::make_shared<engine::MemoryStore>();
        services.assetsFolder = test_support::GameAssetsFolder();
        input_ = engine::AddHeadlessSystems(engine_, std::move(services)).input;
        engine_.GetServices().Get<engine::Screen>()->pixelsPerDp = pixelsPerDp;
        engine_.Scenes().Register("Menu", [](engine::Scene&) {});
        game::RegisterMiniGameScenes(engine_);
    }
    // The scenes go while the engine is still alive, then the process-wide state, so that the next
    // Board in this process starts afresh.
    ~Board() {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }
    void Open(int level) {
        engine_.Scenes().LoadScene("Level" + std::to_string(level) + "_PaperTrain");
        for (int i = 0; i < 3; ++i) engine_.Frame(1.0 / 60.0);
    }
    /// Where `object`'s point `local` is on the screen.
    engine::Vec2 OnScreen(const engine::GameObject& object, engine::Vec3 local) {
        const engine::Screen& s = *engine_.GetServices().Get<engine::Screen>();
        // Projects to pixels of the current screen and drops the depth. This is the same space
        // that TappedAt takes its points in.
        const engine::Vec3 p = engine::Camera::Current(engine_)->WorldToScreenPoint(
            object.GetTransform().TransformPoint(local), engine::Vec2(static_cast<float>(s.width), static_cast<float>(s.height)));
        return engine::Vec2(p.x, p.y);
    }
    /// The object a finger at `point` taps.
    engine::GameObject* TappedAt(engine::Vec2 point) { return input_->Picker()(engine_, point); }

    engine::Engine engine_;
    engine::InputSystem* input_ = nullptr;
};

class MiniBoard : public ::testing::TestWithParam<int> {
protected:
    // A new board for each level, at the default 1280 × 720.
    Board board_;
};

TEST_P(MiniBoard, EveryBlobShadowIsThatOfOneSmallThing) {
    board_.Open(GetParam());
    engine::Engine& engine_ = board_.engine_;
    std::vector<engine::MeshRenderer*> renderers;
    engine_.Scenes().ActiveScene()->CollectObjectsOfType(renderers, true);
    int casters = 0;
    for (const engine::MeshRenderer* r : renderers) {
        if (!r->CastsBlobShadow()) continue;
        ++casters;
        // The bounds are in world space, so a single mesh that joined things from across the board
        // would span them all and fail here. Height is left free, since only the shadow's
        // footprint matters.
        const engine::Vec3 size = r->WorldBounds().Size();
        EXPECT_LT(size.x, 5.0f) << r->GetGameObject().Name() << " casts a shadow " << size.x << " wide";
        EXPECT_LT(size.z, 5.0f) << r->GetGameObject().Name() << " casts a shadow " << size.z << " deep";
    }
    // Without this the loop above would pass on a board where nothing casts a shadow.
    EXPECT_GT(casters, 10) << "the trees, houses and signals still cast their shadows";
}

INSTANTIATE_TEST_SUITE_P(MiniLevels, MiniBoard, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "MiniLevel" + std::to_string(i.param); });

struct ShapeCase {
    int level;
    int width;
    int height;
    float pixelsPerDp;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << "mini-level " << c.level << " at " << c.width << "x" << c.height << ", " << c.pixelsPerDp << " px/dp";
}

class TouchAreas : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TouchAreas, EverySignalAndSwitchTakesAFingerAnywhere24DpRoundIt) {
    const ShapeCase c = GetParam();
    // Built in the test and not in the fixture, because its size comes from the parameter.
    Board board(c.width, c.height, c.pixelsPerDp);
    board.Open(c.level);
    // The reach in screen pixels: 24 at 1 px/dp, 63 at 2.625.
    const float reach = 24.0f * c.pixelsPerDp;
    std::vector<engine::TouchTarget*> targets;
    board.engine_.Scenes().ActiveScene()->CollectObjectsOfType(targets);
    // With no targets found the loop below would check nothing and pass.
    ASSERT_GE(targets.size(), 2u) << "the level's signals and switches";
    for (engine::TouchTarget* t : targets) {
        engine::GameObject& object = t->GetGameObject();
        const engine::Vec2 at = board.OnScreen(object, t->anchor);
        // The four sides and the centre itself; the corners are not probed.
        for (const engine::Vec2 offset : {engine::Vec2(reach, 0.0f), engine::Vec2(-reach, 0.0f), engine::Vec2(0.0f, reach),
                                          engine::Vec2(0.0f, -reach), engine::Vec2(0.0f)}) {
            // The very same object has to answer, so a neighbour whose area takes the touch fails
            // this just as an empty spot does.
            EXPECT_EQ(board.TappedAt(at + offset), &object)
                << object.Name() << " misses a finger " << offset.x << ", " << offset.y << " px off";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, TouchAreas,
                         ::testing::Values(ShapeCase{1, 844, 390, 1.0f}, ShapeCase{2, 844, 390, 1.0f},
                                           ShapeCase{3, 844, 390, 1.0f}, ShapeCase{4, 844, 390, 1.0f},
                                           ShapeCase{5, 844, 390, 1.0f}, ShapeCase{1, 2400, 1080, 2.625f},
                                           ShapeCase{5, 2400, 1080, 2.625f}, ShapeCase{5, 1280, 720, 1.0f}),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) {
                             // Density is not part of the name. Two cases that differ only in it
                             // would get the same name, which GoogleTest rejects.
                             return "Level" + std::to_string(i.param.level) + "At" + std::to_string(i.param.width) + "x" +
                                    std::to_string(i.param.height);
                         });

struct HandCase {
    int width;
    int height;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class HintHands : public ::testing::TestWithParam<HandCase> {
protected:
    /// Runs the board until the tutorial asks for `ask` (at most a minute).
    static bool RunUntilAsked(Board& board, game::MiniTutorial::Ask ask) {
        // 3600 frames of 1/60 s make the minute. The question is checked before each step, so a
        // tutorial that is already asking costs no frame, and the board is left on the frame where
        // it asked. The instance is fetched anew each time and may still be null.
        for (int i = 0; i < 60 * 60; ++i) {
            const game::MiniTutorial* t = game::MiniTutorial::instance.Get();
            if (t != nullptr && t->Asked() == ask) return true;
            board.engine_.Frame(1.0 / 60.0);
        }
        return false;
    }
    /// The hand's tip must be on the screen, right over its object's point and
    /// no more than its gap above it.
    static void ExpectPointsAt(Board& board, const char* handName, engine::Vec3 local, float gapPixels) {
        // The ASSERTs leave only this helper, not the test that called it; the failure is recorded
        // all the same.
        engine::GameObject* hand = board.engine_.Scenes().Find(handName);
        ASSERT_NE(hand, nullptr) << handName << " is not up";
        const auto* follow = hand->GetComponent<engine::FollowWorldPoint>();
        ASSERT_NE(follow, nullptr);
        ASSERT_NE(follow->target.Get(), nullptr);
        const engine::Vec2 object = board.OnScreen(*follow->target.Get(), local);
        // The hand's own origin is taken as its tip, so its art has to be laid out with the
        // fingertip there.
        const engine::Vec2 tip = engine::RectTransform::SpaceOf(*hand)->ToScreen(engine::Vec2(0.0f));
        const engine::Screen& s = *board.engine_.GetServices().Get<engine::Screen>();
        EXPECT_TRUE(tip.x >= 0.0f && tip.y >= 0.0f && tip.x <= s.width && tip.y <= s.height) << handName << " is off screen";
        EXPECT_NEAR(tip.x, object.x, 1.0f) << handName;
        // Screen y grows upwards here, so the tip has to lie between the object's point and the
        // gap above it, with at most a pixel of drift sideways.
        EXPECT_GE(tip.y, object.y) << handName << " points below its object";
        EXPECT_LE(tip.y, object.y + gapPixels) << handName << " points above its object";
    }
};

TEST_P(HintHands, PointAtTheSwitchAndTheSignalThemselves) {
    const HandCase c = GetParam();
    Board board(c.width, c.height);
    // The tightest side sets the scale. At 844 × 390 it is min(0.66, 0.54) = 0.54, so the switch's
    // 40 units of gap come to about 22 pixels.
    board.Open(1);
    // The canvas keeps the 1280 × 720 layout whole: a canvas unit is this many pixels.
    const float unit = std::min(c.width / 1280.0f, c.height / 720.0f);
    ASSERT_TRUE(RunUntilAsked(board, game::MiniTutorial::Ask::Switch));
    ExpectPointsAt(board, "HelpArrow1", engine::Vec3(0.0f, 0.3f, 0.0f), 40.0f * unit);
    EXPECT_EQ(board.engine_.Scenes().Find("HelpArrow"), nullptr) << "one hand at a time";
    // Answers the tutorial through the switch's own handler, without a touch, which brings it on
    // to asking for the signal.
    game::MiniTutorial::instance->Hinted()->GetComponent<game::SwithchManager>()->OnTapped();
    ASSERT_TRUE(RunUntilAsked(board, game::MiniTutorial::Ask::SignalRed));
    // The signal is pointed at 2 units above its origin, the switch at 0.3, so the two calls
    // differ in their local point as well as their gap.
    ExpectPointsAt(board, "HelpArrow", engine::Vec3(0.0f, 2.0f, 0.0f), 44.0f * unit);
    EXPECT_EQ(board.engine_.Scenes().Find("HelpArrow1"), nullptr);
}

// 1024 × 768 is the one shape here whose width limits the canvas scale: 0.8 against 1.07 for its
// height.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, HintHands,
                         ::testing::Values(HandCase{1280, 720}, HandCase{844, 390}, HandCase{2400, 1080}, HandCase{1024, 768}),
                         [](const ::testing::TestParamInfo<HandCase>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
