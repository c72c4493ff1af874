// Scenes that each bring the run-long objects: one game manager for the run and
// a started ads service.

#include <gtest/gtest.h>

#include <memory>

#include "core/GameManager.h"
#include "core/RunLongObjects.h"
#include "platform/ads/HouseAdsBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"

namespace {

// Gives two scenes the same builder, AddRunLongObjects, and loads them in turn, so each load asks
// for the run-long objects again. The manager found after the first frame is the reference: later
// loads must leave that same object in the static instance, and a search must find no second one.
TEST(RunLongObjectsTest, EveryScenesCopyLeavesOneGameManagerAndAStartedAdsService) {
    engine::Engine engine;
    auto store = std::make_shared<engine::MemoryStore>();
    auto ads = std::make_shared<engine::HouseAdsBackend>();
    engine::RunServices services;
    services.store = store;
    services.ads = ads;
    engine::AddRunServices(engine, std::move(services));
    engine.Scenes().Register("Menu", game::AddRunLongObjects);
    engine.Scenes().Register("Level1", game::AddRunLongObjects);

    engine.Scenes().LoadScene("Level1");  // a run started in a level
    engine.Frame(1.0 / 60.0);
    game::GameManager* first = game::GameManager::instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ads->IsStarted());
    // The store was made empty for this test, so these starting coins were written while the run
    // was being set up.
    EXPECT_EQ(store->GetInt("TotalCoins"), 1000);

    for (const char* scene : {"Menu", "Level1", "Menu"}) {
        engine.Scenes().LoadScene(scene);
        engine.Frame(1.0 / 60.0);
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(game::GameManager::instance.Get(), first);
        EXPECT_EQ(engine.Scenes().FindObjectsOfType<game::GameManager>().size(), 1u);
    }
}

}  // namespace
