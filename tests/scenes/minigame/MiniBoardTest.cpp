// The toy-train boards as the player sees them, built in-process from the game's
// mini-level files: every blob shadow belongs to one small thing (no dark
// smudge over the board at the qualities that draw shadows), and every signal
// and switch takes a finger anywhere 24 dp round it, at phone shapes too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "minigame/MiniGameState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchTarget.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/minigame/MiniGameScenes.h"
#include "support/TestAssets.h"

namespace {

/// A board on a screen of `width` × `height` pixels and `dpi`.
class Board {
public:
    Board(int width = 1280, int height = 720, float dpi = 0.0f) {
        engine::ResetProcessState();
        engine::RunServices services;
        services.screenWidth = width;
        services.screenHeight = height;
        services.store = std::make_shared<engine::MemoryStore>();
        services.assetsFolder = test_support::GameAssetsFolder();
        input_ = engine::AddHeadlessSystems(engine_, std::move(services)).input;
        engine_.GetServices().Get<engine::Screen>()->dpi = dpi;
        engine_.Scenes().Register("Menu", [](engine::Scene&) {});
        game::RegisterMiniGameScenes(engine_);
    }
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
        const engine::Vec3 size = r->WorldBounds().Size();
        EXPECT_LT(size.x, 5.0f) << r->GetGameObject().Name() << " casts a shadow " << size.x << " wide";
        EXPECT_LT(size.z, 5.0f) << r->GetGameObject().Name() << " casts a shadow " << size.z << " deep";
    }
    EXPECT_GT(casters, 10) << "the trees, houses and signals still cast their shadows";
}

INSTANTIATE_TEST_SUITE_P(MiniLevels, MiniBoard, ::testing::Values(1, 2, 3, 4, 5));

struct ShapeCase {
    int level;
    int width;
    int height;
    float dpi;
};

class TouchAreas : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TouchAreas, EverySignalAndSwitchTakesAFingerAnywhere24DpRoundIt) {
    const ShapeCase c = GetParam();
    Board board(c.width, c.height, c.dpi);
    board.Open(c.level);
    const float reach = 24.0f * engine::TouchTarget::PixelsPerDp(c.dpi);
    std::vector<engine::TouchTarget*> targets;
    board.engine_.Scenes().ActiveScene()->CollectObjectsOfType(targets);
    ASSERT_GE(targets.size(), 2u) << "the level's signals and switches";
    for (engine::TouchTarget* t : targets) {
        engine::GameObject& object = t->GetGameObject();
        const engine::Vec2 at = board.OnScreen(object, t->anchor);
        for (const engine::Vec2 offset : {engine::Vec2(reach, 0.0f), engine::Vec2(-reach, 0.0f), engine::Vec2(0.0f, reach),
                                          engine::Vec2(0.0f, -reach), engine::Vec2(0.0f)}) {
            EXPECT_EQ(board.TappedAt(at + offset), &object)
                << object.Name() << " misses a finger " << offset.x << ", " << offset.y << " px off";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, TouchAreas,
                         ::testing::Values(ShapeCase{1, 844, 390, 160.0f}, ShapeCase{2, 844, 390, 160.0f},
                                           ShapeCase{3, 844, 390, 160.0f}, ShapeCase{4, 844, 390, 160.0f},
                                           ShapeCase{5, 844, 390, 160.0f}, ShapeCase{1, 2400, 1080, 420.0f},
                                           ShapeCase{5, 2400, 1080, 420.0f}, ShapeCase{5, 1280, 720, 0.0f}),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) {
                             return "Level" + std::to_string(i.param.level) + "At" + std::to_string(i.param.width) + "x" +
                                    std::to_string(i.param.height);
                         });

}  // namespace
