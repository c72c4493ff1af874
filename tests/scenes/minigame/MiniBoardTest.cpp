// The toy-train boards as the player sees them, built in-process from the game's
// mini-level files: every blob shadow belongs to one small thing (no dark
// smudge over the board at the qualities that draw shadows).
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
#include "platform/render/MeshRenderer.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"
#include "scenes/minigame/MiniGameScenes.h"
#include "support/TestAssets.h"

namespace {

class MiniBoard : public ::testing::TestWithParam<int> {
protected:
    MiniBoard() {
        engine::ResetProcessState();
        engine::RunServices services;
        services.store = std::make_shared<engine::MemoryStore>();
        services.assetsFolder = test_support::GameAssetsFolder();
        engine::AddHeadlessSystems(engine_, std::move(services));
        engine_.Scenes().Register("Menu", [](engine::Scene&) {});
        game::RegisterMiniGameScenes(engine_);
    }
    ~MiniBoard() override {
        engine_.Scenes().UnloadAll();
        engine::ResetProcessState();
    }
    void Open(int level) {
        engine_.Scenes().LoadScene("Level" + std::to_string(level) + "_PaperTrain");
        for (int i = 0; i < 3; ++i) engine_.Frame(1.0 / 60.0);
    }
    engine::Engine engine_;
};

TEST_P(MiniBoard, EveryBlobShadowIsThatOfOneSmallThing) {
    Open(GetParam());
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

}  // namespace
