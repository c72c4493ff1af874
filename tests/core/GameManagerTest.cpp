// The run-long game manager: first-run grant, ownership record, coin purchase,
// damaged records, the one instance across scene changes and its search.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/GarageLink.h"
#include "core/TrainOwnershipRecord.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"

using namespace game;
using engine::GameObject;
using engine::Scene;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// One entry per locomotive, joined by '#'; "1" means owned, and positions count from zero.
constexpr const char* kFirstRecord = "1#0#0#0#0#0#0#0#0";

/// Stands in for the garage's controller: counts refreshes, holds a panel.
class FakeGarage : public engine::Component, public GarageLink {
public:
    void ResetData() override { ++refreshes; }
    GameObject* NotEnoughCoinsPanel() const override { return panel; }
    int refreshes = 0;
    GameObject* panel = nullptr;
};

// Serves as the builder of both "Menu" and "Level1", so loading the second scene brings a second
// manager, which the single-instance tests need.
void AddManager(Scene& scene) { scene.CreateObject("GameManager")->AddComponent<GameManager>(); }

struct GameManagerTest : ::testing::Test {
    // The reset comes first so that globals changed by an earlier test are back at their start
    // values. The engine is given the fixture's own store, which lets a test seed keys before
    // StartRun and inspect them afterwards.
    GameManagerTest() {
        engine::ResetProcessState();
        engine::AddRunServices(engine, {.store = store});
        engine.Scenes().Register("Menu", AddManager);
        engine.Scenes().Register("Level1", AddManager);
        // Builds nothing, so a test can change scenes without a second manager appearing.
        engine.Scenes().Register("Empty", [](Scene&) {});
    }
    /// Loads "Menu" and runs its first frame, so the manager has started.
    GameManager& StartRun() {
        engine.Scenes().LoadScene("Menu");
        engine.Frame(kFrame);
        EXPECT_NE(GameManager::instance.Get(), nullptr);
        return *GameManager::instance.Get();
    }
    // Call it after StartRun when a manager is needed, because the "Empty" scene has none of its
    // own. The panel is placed at y = 1300, the hidden height from which its slide starts and to
    // which it returns.
    FakeGarage& OpenGarage() {
        engine.Scenes().LoadScene("Empty");
        GameObject* handler = engine.Scenes().ActiveScene()->CreateObject("TrainSelectionHandler");
        FakeGarage* garage = handler->AddComponent<FakeGarage>();
        garage->panel = engine.Scenes().ActiveScene()->CreateObject("NEC");
        garage->panel->GetTransform().SetPosition(engine::Vec3(0.0f, 1300.0f, 0.0f));
        return *garage;
    }
    void RunSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one: 1.1 s gives 66 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) engine.Frame(kFrame);
    }
    std::string Record() const { return store->GetString("TRAINS"); }

    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    engine::Engine engine;
};

// With no stored balance the manager makes its first-run grant, and the values must match in the
// store and in memory.
TEST_F(GameManagerTest, FirstRunGrantsCoinsAndTheFirstLocomotive) {
    GameManager& gm = StartRun();
    EXPECT_EQ(store->GetInt("TotalCoins"), 1000);
    EXPECT_EQ(store->GetInt("Train1"), 1);
    EXPECT_EQ(Record(), kFirstRecord);
    EXPECT_EQ(gm.totalCoins, 1000);
    EXPECT_EQ(gm.totalBars, 0);
    EXPECT_EQ(gm.allTrainIDs, kFirstRecord);
    EXPECT_EQ(gm.TRAINS, (std::vector<std::string>{"1", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_FALSE(gm.isGameOver);
}

TEST_F(GameManagerTest, LaterRunReadsBalanceRecordAndBarsFromTheStore) {
    store->SetInt("TotalCoins", 2500);
    store->SetString("TRAINS", "1#1#0#0#0#0#0#0#1");
    store->SetInt("TotalBar", 7);
    GameManager& gm = StartRun();
    EXPECT_EQ(gm.totalCoins, 2500);
    EXPECT_EQ(gm.TRAINS, (std::vector<std::string>{"1", "1", "0", "0", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(gm.currentTrainIDs.size(), 9u);
    EXPECT_EQ(gm.totalBars, 7);  // a bar prize adds to the bars of earlier runs
    // The first-run grant writes this key, so its absence shows that a stored balance keeps the
    // grant from running.
    EXPECT_FALSE(store->HasKey("Train1"));
    EXPECT_EQ(Record(), "1#1#0#0#0#0#0#0#1");
}

TEST_F(GameManagerTest, MarkingLocomotivesOwnedStoresTheRecordAtOnce) {
    struct Case {
        std::vector<int> owned;
        const char* record;
    };
    const Case cases[] = {
        {{4}, "1#0#0#0#1#0#0#0#0"},
        {{4, 4}, "1#0#0#0#1#0#0#0#0"},  // owning again rewrites the same text
        {{8, 0, 2}, "1#0#1#0#0#0#0#0#1"},
        {{-1, 9, 100}, kFirstRecord},  // no such locomotive: refused
    };
    // Each case needs an empty store, reset globals and its own engine; otherwise locomotives
    // owned in one case would show up in the next. Calls within a case add up: 8, 0, 2 sets
    // entries 8 and 2, while entry 0 was owned already.
    for (const Case& c : cases) {
        store->Load({});
        engine::ResetProcessState();
        engine::Engine e;
        engine::AddRunServices(e, {.store = store});
        e.Scenes().Register("Menu", AddManager);
        e.Scenes().LoadScene("Menu");
        e.Frame(kFrame);
        GameManager* gm = GameManager::instance.Get();
        ASSERT_NE(gm, nullptr);
        for (int index : c.owned) gm->SetCurrentValueToDB(index, GAME_STATE::TRAIN_SELECTION);
        EXPECT_EQ(Record(), c.record);
        EXPECT_EQ(gm->allTrainIDs, c.record);
        EXPECT_EQ(gm->TRAINS.size(), 9u);
    }
}

TEST_F(GameManagerTest, OwnershipChangeRefreshesAnOpenGarage) {
    GameManager& gm = StartRun();
    FakeGarage& garage = OpenGarage();
    engine.Frame(kFrame);
    gm.SetCurrentValueToDB(3, GAME_STATE::TRAIN_SELECTION);
    EXPECT_EQ(garage.refreshes, 1);
    // Index 12 is refused, and a refused change must not refresh the garage, so the count stays at
    // 1.
    gm.SetCurrentValueToDB(12, GAME_STATE::TRAIN_SELECTION);
    EXPECT_EQ(garage.refreshes, 1);
}

TEST_F(GameManagerTest, CoinPurchase) {
    struct Case {
        int coins;
        int cost;
        int train;
        int coinsAfter;
        const char* recordAfter;
    };
    const Case cases[] = {
        {5000, 5000, 3, 0, "1#0#0#1#0#0#0#0#0"},     // exactly enough
        {4999, 5000, 3, 4999, kFirstRecord},         // one coin short
        {12000, 2500, 8, 9500, "1#0#0#0#0#0#0#0#1"},
        {0, 0, 1, 0, "1#1#0#0#0#0#0#0#0"},           // a free locomotive
        {5000, 100, 9, 5000, kFirstRecord},          // no such locomotive: no coins taken
        {5000, -100, 2, 5000, kFirstRecord},         // a negative price is refused
        {5000, 500, 0, 5000, kFirstRecord},          // owned already: nothing is paid again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, price " + std::to_string(c.cost) + ", locomotive " +
                     std::to_string(c.train));
        store->Load({});
        // A stored balance, even 0, keeps the 1000 starting coins away, so each case begins with
        // exactly its own amount. The record is left out on purpose: the refused cases show that a
        // missing one is still stored as the first record.
        store->SetInt("TotalCoins", c.coins);
        engine::ResetProcessState();
        engine::Engine e;
        engine::AddRunServices(e, {.store = store});
        e.Scenes().Register("Menu", AddManager);
        e.Scenes().LoadScene("Menu");
        e.Frame(kFrame);
        GameManager* gm = GameManager::instance.Get();
        ASSERT_NE(gm, nullptr);
        gm->RequestToBuyTrain(c.cost, c.train, GAME_STATE::TRAIN_SELECTION);
        // The balance in memory and the one in the store must agree whether the purchase went
        // through or was refused.
        EXPECT_EQ(gm->totalCoins, c.coinsAfter);
        EXPECT_EQ(store->GetInt("TotalCoins"), c.coinsAfter);
        EXPECT_EQ(Record(), c.recordAfter);
    }
}

TEST_F(GameManagerTest, NotEnoughCoinsSlidesTheGaragePanelInAndOutAndChangesNothing) {
    GameManager& gm = StartRun();
    FakeGarage& garage = OpenGarage();
    engine.Frame(kFrame);
    GameObject& panel = *garage.panel;
    // One coin more than the 1000 granted, so the purchase fails by the smallest margin.
    gm.RequestToBuyTrain(1001, 2, GAME_STATE::TRAIN_SELECTION);
    EXPECT_EQ(gm.totalCoins, 1000);
    EXPECT_EQ(store->GetInt("TotalCoins"), 1000);
    EXPECT_EQ(Record(), kFirstRecord);
    EXPECT_EQ(garage.refreshes, 0);

    RunSeconds(0.15);
    EXPECT_FLOAT_EQ(panel.GetTransform().Position().y, 1300.0f);  // the slide starts after 0.2 s
    // 1.25 s after the request. A height strictly between 1300 and 95 shows that the panel slides
    // rather than jumps.
    RunSeconds(1.1);
    const float midway = panel.GetTransform().Position().y;
    EXPECT_LT(midway, 1300.0f);
    EXPECT_GT(midway, 95.0f);
    RunSeconds(1.1);  // 2.35 s: shown, resting
    EXPECT_NEAR(panel.GetTransform().Position().y, 95.0f, 1e-3);
    RunSeconds(2.2);  // 4.55 s: gone again
    EXPECT_NEAR(panel.GetTransform().Position().y, 1300.0f, 1e-3);
}

// In memory the record is always nine entries, whatever was stored. The eight-piece text gains a
// "0" at its end, so its last "1" stays with locomotive 7; of the eleven-piece text only the first
// nine are read, and "1#x" is carried along for the next write.
TEST_F(GameManagerTest, DamagedStoredRecordReadsAsNineEntries) {
    struct Case {
        const char* stored;
        size_t pieces;
        const char* readAs;        ///< the nine entries in memory
        const char* afterOwning8;  ///< stored once locomotive 8 is owned
    };
    const Case cases[] = {
        {"", 0, kFirstRecord, "1#0#0#0#0#0#0#0#1"},
        {"1#1#0#0#0#0#0#1", 8, "1#1#0#0#0#0#0#1#0", "1#1#0#0#0#0#0#1#1"},
        // A later version's entries past the ninth are stored again as they were.
        {"1#0#0#0#0#0#0#0#0#1#x", 11, "1#0#0#0#0#0#0#0#0", "1#0#0#0#0#0#0#0#1#1#x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store->Load({});
        // The stored balance makes this a later run, so the first-run grant does not mix with the
        // damaged record.
        store->SetInt("TotalCoins", 1000);
        store->SetString("TRAINS", c.stored);
        engine::ResetProcessState();
        engine::Engine e;
        engine::AddRunServices(e, {.store = store});
        e.Scenes().Register("Menu", AddManager);
        // Must exist before the scene loads, so that a message logged during the load or the first
        // frame is counted.
        engine::LogCapture capture;
        e.Scenes().LoadScene("Menu");
        e.Frame(kFrame);
        GameManager* gm = GameManager::instance.Get();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(capture.Count("stored locomotive record has"), 1);
        // `currentTrainIDs` keeps the pieces as they were split, 0, 8 or 11 here, while `TRAINS`
        // is brought to nine.
        EXPECT_EQ(gm->currentTrainIDs.size(), c.pieces);
        ASSERT_EQ(gm->TRAINS.size(), 9u);
        EXPECT_EQ(TrainOwnershipRecord::Build(gm->TRAINS), c.readAs);
        EXPECT_EQ(Record(), c.stored);  // reading does not rewrite the store
        gm->SetCurrentValueToDB(8, GAME_STATE::TRAIN_SELECTION);
        EXPECT_EQ(Record(), c.afterOwning8);
    }
}

TEST_F(GameManagerTest, OwnershipChangeBeforeStartKeepsTheStoredRecord) {
    store->SetInt("TotalCoins", 1000);
    store->SetString("TRAINS", "1#1#0#0#0#0#0#0#0");
    engine.Scenes().LoadScene("Menu");  // created, not started yet
    GameManager* gm = GameManager::instance.Get();
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(gm->IsStarted());
    // The manager has not started, so the change has to build on the stored record. Writing from
    // still empty values would lose locomotive 1, which the save already owns.
    gm->SetCurrentValueToDB(2, GAME_STATE::TRAIN_SELECTION);
    EXPECT_EQ(Record(), "1#1#1#0#0#0#0#0#0");
    // Starting now must pick up the record just written, not undo the change.
    engine.Frame(kFrame);
    EXPECT_EQ(gm->TRAINS[2], "1");
}

TEST_F(GameManagerTest, FirstInstanceSurvivesSceneChangesAndLaterCopiesRemoveThemselves) {
    GameManager& first = StartRun();
    EXPECT_EQ(&first.GetGameObject().GetScene(), &engine.Scenes().PersistentScene());
    // Both values are changed in memory only. If the copy from "Level1" took over, or the first
    // manager read the store again, they would fall back to the stored ones.
    first.totalCoins = 1234;
    first.TRAINS[5] = "1";
    engine.Scenes().LoadScene("Level1");  // brings its own GameManager
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(GameManager::instance.Get(), &first);
    EXPECT_EQ(first.totalCoins, 1234);
    EXPECT_EQ(first.TRAINS[5], "1");
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<GameManager>().size(), 1u);
    engine.Scenes().LoadScene("Empty");
    engine.Frame(kFrame);
    EXPECT_EQ(GameManager::instance.Get(), &first);
}

TEST_F(GameManagerTest, CopyCreatedOutsideAFrameNeverStarts) {
    GameManager& first = StartRun();
    first.totalCoins = 77;
    // The copy knows what it is as soon as it is added, but its object stays until the next frame,
    // so `copy` must not be used after that frame.
    GameManager* copy = engine.Scenes().ActiveScene()->CreateObject("Copy")->AddComponent<GameManager>();
    EXPECT_TRUE(copy->IsCopy());
    EXPECT_EQ(GameManager::Instance(), &first);
    engine.Frame(kFrame);
    EXPECT_EQ(engine.Scenes().Find("Copy"), nullptr);
    // 77 was never stored, so this balance and the stored 1000 together show that the copy neither
    // reloaded nor saved anything.
    EXPECT_EQ(first.totalCoins, 77);
    EXPECT_EQ(store->GetInt("TotalCoins"), 1000);
}

// The accessor returns the field when it is set and otherwise searches the scenes. A failed search
// leaves the field empty; a successful one fills it, so later calls need no search.
TEST_F(GameManagerTest, InstanceSearchesTheLoadedScenesWhenTheFieldIsEmpty) {
    EXPECT_EQ(GameManager::Instance(), nullptr);  // nothing loaded
    engine.Scenes().LoadScene("Empty");
    EXPECT_EQ(GameManager::Instance(), nullptr);  // nothing to find
    EXPECT_EQ(GameManager::instance.Get(), nullptr);

    GameManager& gm = StartRun();
    // Empties the field while the manager lives on, which forces the search to find it again.
    GameManager::instance.Reset();
    EXPECT_EQ(GameManager::Instance(), &gm);
    EXPECT_EQ(GameManager::instance.Get(), &gm);

    // From here `gm` refers to a destroyed component, so only the static field and the accessor
    // may be checked.
    engine.DestroyImmediate(gm.GetGameObject());
    EXPECT_EQ(GameManager::instance.Get(), nullptr);  // never points at a destroyed component
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(GameManagerTest, WithoutAStoreTheRunKeepsItsValuesInMemory) {
    // The service has to go before the scene loads, so that the manager already starts without it.
    engine.GetServices().Remove<engine::KeyValueStore>();
    engine::LogCapture capture;
    GameManager& gm = StartRun();
    EXPECT_EQ(capture.Count("no key-value store"), 1);
    EXPECT_EQ(gm.totalCoins, 1000);
    // Buying works on the values in memory: 1000 - 400 leaves 600, and locomotive 1 counts as
    // owned for this run.
    gm.RequestToBuyTrain(400, 1, GAME_STATE::TRAIN_SELECTION);
    EXPECT_EQ(gm.totalCoins, 600);
    EXPECT_EQ(gm.TRAINS[1], "1");
}

}  // namespace
