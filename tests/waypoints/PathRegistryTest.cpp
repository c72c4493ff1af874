/*
 * Checks how WaypointManager fills its static Paths map from the children below its object, and
 * how AddPath trims the names used as keys. The map is shared beyond a single scene, so the
 * fixture empties it before and after each test. Both tests read the map straight after building
 * objects, without running a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "waypoints/WalkerTestFixture.h"

using namespace engine;
using game::PathManager;
using game::WaypointManager;

class PathRegistryTest : public WalkerTestFixture {};

TEST_F(PathRegistryTest, RegistersEachChildPathOnCreationAndEmptiesOnDestruction) {
    LogCapture log;
    GameObject* registry = nullptr;
    {
        // The manager is added before its children exist, so registration has to wait until this
        // scope closes on the finished tree.
        Engine::BuildScope build(engine_);
        registry = GetScene().CreateObject("Paths");
        registry->AddComponent<WaypointManager>();
        GameObject* a = GetScene().CreateObject("Platform(Clone)", registry);
        a->AddComponent<PathManager>();
        GameObject* b = GetScene().CreateObject("Street", registry);
        GameObject* inner = GetScene().CreateObject("Inner", b);
        inner->AddComponent<PathManager>();
        GameObject* dup = GetScene().CreateObject("Street", registry);
        dup->AddComponent<PathManager>();
        GetScene().CreateObject("Empty", registry);
    }
    EXPECT_EQ(WaypointManager::Paths.size(), 2u);
    ASSERT_EQ(WaypointManager::Paths.count("Platform"), 1u);
    EXPECT_EQ(WaypointManager::Paths["Platform"]->GetGameObject().Name(), "Platform");
    ASSERT_EQ(WaypointManager::Paths.count("Street"), 1u);
    // The first Street keeps the key, and its PathManager is found one level further down, on
    // Inner.
    EXPECT_EQ(WaypointManager::Paths["Street"]->GetGameObject().Name(), "Inner");
    EXPECT_EQ(log.Count("Called AddPath() but Scene already contains Path Street."), 1);
    EXPECT_EQ(log.Count("Called AddPath() but Transform Empty has no PathManager attached."), 1);
    EXPECT_TRUE(TweenSystem::Of(engine_).AutoOverwrite());

    engine_.Destroy(*registry);
    EXPECT_TRUE(WaypointManager::Paths.empty());
}

TEST_F(PathRegistryTest, EveryCloneSuffixIsDropped) {
    GameObject* g = GetScene().CreateObject("Road(Clone)(Clone)");
    g->AddComponent<PathManager>();
    WaypointManager::AddPath(g);
    EXPECT_EQ(g->Name(), "Road");
    EXPECT_EQ(WaypointManager::Paths.count("Road"), 1u);
}
