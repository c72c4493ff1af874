// The key table and the save facade: every key named once, first values within
// their ranges, first values written only over a missing key, a game action
// reaching the store as one commit however its parts nest, a balance a later
// version stored kept as it is, and a save that was locked at the start merged
// with what the run played meanwhile.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <sqlite3.h>
#include <sys/wait.h>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveKeys.h"
#include "core/Wallet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/store/BrowserStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/ScriptedChannel.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreWatch.h"
#include "platform/systems/EngineSystems.h"
#include "support/StoreLocker.h"
#include "support/StoreFile.h"
#include "support/TempFolder.h"

using namespace game;

namespace {

using test_support::OnFile;
using test_support::RunSql;

// One set collects the names of both tables, so a name shared by an integer key and a text key
// fails just as a repeat within one table does.
TEST(SaveKeysTest, EveryKeyIsNamedOnceAndItsFirstValueIsInItsRange) {
    std::set<std::string> names;
    for (const IntKey* key : SaveKeys::AllInts()) {
        SCOPED_TRACE(key->name);
        EXPECT_TRUE(names.insert(key->name).second) << "named twice";
        EXPECT_LE(key->min, key->max);
        // The first value is optional, so a key without one is checked for an ordered range only.
        if (key->first) {
            EXPECT_GE(*key->first, key->min);
            EXPECT_LE(*key->first, key->max);
        }
        // Compares addresses, so the lookup must return the table's own entry and not an equal
        // copy. The next check keeps the two kinds apart: an integer key's name must find nothing
        // among the texts.
        EXPECT_EQ(SaveKeys::FindInt(key->name), key);
        EXPECT_EQ(SaveKeys::FindText(key->name), nullptr);
    }
    for (const TextKey* key : SaveKeys::AllTexts()) {
        SCOPED_TRACE(key->name);
        EXPECT_TRUE(names.insert(key->name).second) << "named twice";
        EXPECT_EQ(SaveKeys::FindText(key->name), key);
    }
    EXPECT_EQ(SaveKeys::FindInt("totalcoins"), nullptr) << "key texts are case-sensitive";
}

// The lookups count differently: locomotives from 0, levels from 1. Index 0 gives
// Train1_video_count, while level 0 is out of range.
TEST(SaveKeysTest, FamiliesNameEachLocomotiveMiniLevelAndDrivingLevel) {
    const int firstCounts[] = {0, 3, 5, 7, 9, 11, 13, 15, 18};
    for (int i = 0; i < 9; ++i) {
        const IntKey* key = SaveKeys::TrainVideoCount(i);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(std::string(key->name), "Train" + std::to_string(i + 1) + "_video_count");
        EXPECT_EQ(key->first, firstCounts[i]);
    }
    for (int level = 1; level <= 5; ++level) {
        ASSERT_NE(SaveKeys::LevelStars(level), nullptr);
        EXPECT_EQ(std::string(SaveKeys::LevelStars(level)->name), "LevelStars" + std::to_string(level));
    }
    for (int level = 1; level <= 11; ++level) {
        ASSERT_NE(SaveKeys::DrivingStars(level), nullptr);
        EXPECT_EQ(std::string(SaveKeys::DrivingStars(level)->name), "DrivingStars" + std::to_string(level));
        EXPECT_EQ(std::string(SaveKeys::DrivingBestTime(level)->name), "DrivingBestTime" + std::to_string(level));
        EXPECT_EQ(std::string(SaveKeys::DrivingBestRun(level)->name), "DrivingBestRun" + std::to_string(level));
    }
    // The capture starts after the valid lookups, so it counts the refused ones alone: two for
    // locomotives, two for mini-levels and three for driving levels make the 7 expected below.
    engine::LogCapture capture;
    EXPECT_EQ(SaveKeys::TrainVideoCount(9), nullptr);
    EXPECT_EQ(SaveKeys::TrainVideoCount(-1), nullptr);
    EXPECT_EQ(SaveKeys::LevelStars(0), nullptr);
    EXPECT_EQ(SaveKeys::LevelStars(6), nullptr);
    EXPECT_EQ(SaveKeys::DrivingStars(0), nullptr);
    EXPECT_EQ(SaveKeys::DrivingBestTime(12), nullptr);
    EXPECT_EQ(SaveKeys::DrivingBestRun(-1), nullptr);
    EXPECT_EQ(capture.Count("no video-count key") + capture.Count("for mini-level") + capture.Count("for driving level"), 7);
}

// The test holds the same store as the engine, so it can plant values behind the facade and check
// what the facade really wrote.
struct SaveDataTest : ::testing::Test {
    SaveDataTest() { engine::AddRunServices(engine, {.store = store}); }

    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    engine::Engine engine;
};

TEST_F(SaveDataTest, FirstValuesAreWrittenOnlyOverAMissingKey) {
    SaveData& save = SaveData::Of(engine);
    // Written straight to the store, as a balance from an earlier session would be; SetFirst has
    // to find it there and leave it.
    store->SetInt("TotalCoins", 50000);
    EXPECT_FALSE(save.SetFirst(SaveKeys::TotalCoins));
    EXPECT_EQ(save.Get(SaveKeys::TotalCoins), 50000);
    EXPECT_TRUE(save.SetFirst(SaveKeys::UnloackedLevelsCount));
    EXPECT_EQ(store->GetInt("UnloackedLevelsCount"), 1);
    EXPECT_TRUE(save.SetFirst(SaveKeys::ClaimDone));
    EXPECT_EQ(store->GetString("ClaimDone"), "no");
    // This first value comes from the caller and not from the table. The second call brings
    // another date and must change nothing, since the key exists by then.
    EXPECT_TRUE(save.SetFirst(SaveKeys::PlayDate, "2026-12-24T09:15:00"));
    EXPECT_FALSE(save.SetFirst(SaveKeys::PlayDate, "2027-01-01T00:00:00"));
    EXPECT_EQ(store->GetString("PlayDate"), "2026-12-24T09:15:00");

    engine::LogCapture capture;
    // Without a first value SetFirst has nothing to write: it returns false, leaves the key
    // missing and logs it, so no made-up zero ends up in the save.
    EXPECT_FALSE(save.SetFirst(SaveKeys::TotalScore)) << "no first value in the table";
    EXPECT_FALSE(store->HasKey("TotalScore"));
    EXPECT_EQ(capture.Count("has no first value"), 1);
}

TEST_F(SaveDataTest, AnActionIsOneCommitHoweverItsPartsNest) {
    SaveData& save = SaveData::Of(engine);
    // Commits are compared with this count, so whatever was committed earlier does not matter.
    const int before = store->Commits();
    {
        const SaveData::Action purchase(save);
        save.Add(SaveKeys::TotalCoins, -400);
        {
            // The outer action is built from the facade and this one from the engine. Both must
            // end up at the same facade, or the inner one would not know it is nested and would
            // commit half a purchase.
            const SaveData::Action ownership(engine);
            save.Set(SaveKeys::TRAINS, "1#1#0#0#0#0#0#0#0");
        }
        EXPECT_EQ(store->Commits(), before) << "the inner action does not commit";
        EXPECT_EQ(store->GetString("TRAINS"), "1#1#0#0#0#0#0#0#0") << "reads see the writes at once";
    }
    // Closing the outer scope commits the coins and the ownership together, so a save cannot hold
    // the one without the other.
    EXPECT_EQ(store->Commits(), before + 1);
    { const SaveData::Action nothing(save); }
    EXPECT_EQ(store->Commits(), before + 1) << "an action that wrote nothing commits nothing";
    save.Set(SaveKeys::RateDone, 1);
    EXPECT_EQ(store->Commits(), before + 2) << "a write outside an action commits alone";
}

TEST_F(SaveDataTest, AValueOutsideItsRangeIsStoredAndLogged) {
    engine::LogCapture capture;
    // The array counts from 0, so entry 0 is LevelStars1, whose range ends at 3. The 4 is stored
    // as given and not clamped; the log line is the one sign of it.
    SaveData::Of(engine).Set(SaveKeys::LevelStarsOf[0], 4);
    EXPECT_EQ(store->GetInt("LevelStars1"), 4);
    EXPECT_EQ(capture.Count("LevelStars1 = 4 is outside 1"), 1);
}

TEST_F(SaveDataTest, OneFacadePerStoreAndAMemoryStoreWhenTheEngineHasNone) {
    SaveData& save = SaveData::Of(engine);
    EXPECT_EQ(&SaveData::Of(engine), &save);
    // The engine loses its store here, but the fixture's pointer keeps that store alive, so the
    // last check can still look into it.
    engine.GetServices().Remove<engine::KeyValueStore>();
    engine::LogCapture capture;
    SaveData& standIn = SaveData::Of(engine);
    standIn.Set(SaveKeys::TotalCoins, 7);
    EXPECT_EQ(SaveData::Of(engine).Get(SaveKeys::TotalCoins), 7);
    EXPECT_EQ(capture.Count("no key-value store"), 1);
    EXPECT_FALSE(store->HasKey("TotalCoins")) << "the removed store is not written";
}

/// One value of an earlier build's save and whether the key table lets it in.
struct CarriedValue {
    const char* key;
    engine::BrowserStore::Value value;
    bool kept;
};

TEST(SaveCarriedOver, WhatTheKeyTableAdmitsIsWrittenAsOneBatchBeforeAnythingReads) {
    // Five rows are admitted and five refused, which gives both numbers in the log line and the
    // size of the batch. A new row changes those counts too.
    const CarriedValue cases[] = {
        {"TotalCoins", 4321, true},
        {"TotalScore", 2147483647, true},                      // a wider number, read as the nearest
        {"DrivingStars2", std::string("3"), true},             // a whole number kept as a text
        {"TRAINS", std::string("1#1#0#0#0#0#0#0#0"), true},
        {"GraphicsSetting", std::string("low"), true},         // the player's setting, the engine's key
        {"UnloackedLevelsCount", 99, false},                   // outside 1 … 11
        {"LevelStars1", 0, false},                             // outside 1 … 3
        {"LevelStars2", std::string("three"), false},          // a text that is no number
        {"ClaimDone", 5, false},                               // a number for a text key
        {"SomeLaterKey", 7, false},                            // a key this version does not know
    };
    engine::BrowserStore::Values carried;
    for (const CarriedValue& c : cases) carried[c.key] = c.value;
    auto log = std::make_shared<test_support::ScriptedChannel::Log>();
    // The second argument is what the store already holds, here nothing; the third is the earlier
    // save, kept aside until a facade takes it over.
    engine::BrowserStore store(std::make_unique<test_support::ScriptedChannel>(log), engine::BrowserStore::Values{},
                               carried);
    EXPECT_FALSE(store.HasKey("TotalCoins")) << "the store itself holds nothing of the earlier save";

    engine::LogCapture capture;
    // Building the facade does the handover: it checks each carried value against the key table
    // and writes those that pass.
    SaveData save(store);
    for (const CarriedValue& c : cases) {
        EXPECT_EQ(store.HasKey(c.key), c.kept) << c.key;
    }
    EXPECT_EQ(save.Get(SaveKeys::TotalCoins), 4321);
    // Entry 1 is DrivingStars2, carried as the text "3" and read back as a number.
    EXPECT_EQ(save.Get(SaveKeys::DrivingStarsOf[1]), 3);
    EXPECT_EQ(capture.Count("5 values carried over from the earlier save; 5 left out"), 1);
    // The writes reach the channel on a flush, so the batches are counted after it.
    store.Flush();
    ASSERT_EQ(log->batches.size(), 1u) << "the carried values go out together";
    EXPECT_EQ(log->batches[0].size(), 5u);

    // A second facade on the same store finds nothing left to take over. If it did, it could write
    // old values over newer ones, and a second batch would show up here.
    SaveData again(store);
    store.Flush();
    EXPECT_EQ(log->batches.size(), 1u) << "handed over once only";
}

/// A run of the game manager on a save file.
struct SavedRun {
    // The order matters: process-wide state is reset before the engine is set up, as the manager
    // is reached through a static instance, and the scene is registered before it is loaded. The
    // one frame at the end lets the manager start, so a test can read its balance straight away.
    explicit SavedRun(std::shared_ptr<engine::SqliteStore> file) : store(std::move(file)) {
        engine::ResetProcessState();
        engine::AddHeadlessSystems(engine, {.store = store});
        engine.Scenes().Register("Menu", [](engine::Scene& scene) {
            scene.CreateObject("GameManager")->AddComponent<GameManager>();
        });
        engine.Scenes().LoadScene("Menu");
        engine.Frame(1.0 / 60.0);
    }
    // Scenes are unloaded while the engine and the store still exist, since members are destroyed
    // after this body has run.
    ~SavedRun() { engine.Scenes().UnloadAll(); }
    GameManager& Manager() { return *GameManager::instance.Get(); }
    void Run(double seconds) {
        // Advances game time in steps of 0.1 s without waiting; a part step becomes a whole frame,
        // so 0.25 s takes three.
        for (double t = 0.0; t < seconds; t += 0.1) engine.Frame(0.1);
    }

    std::shared_ptr<engine::SqliteStore> store;
    engine::Engine engine;
};

struct LaterBalance {
    const char* name;
    const char* stored;      ///< the balance as a later version stored it (SQL)
    std::int32_t read;       ///< what this version shows
    const char* afterBuying; ///< on file after a purchase for 3000 (type and value)
};

// Makes a failing case print its name in place of the raw bytes of the struct.
void PrintTo(const LaterBalance& c, std::ostream* out) { *out << c.name; }

class SaveLaterVersion : public ::testing::TestWithParam<LaterBalance> {};

TEST_P(SaveLaterVersion, ABalanceThisVersionCannotHoldIsNeitherDroppedNorCut) {
    const LaterBalance& c = GetParam();
    test_support::TempFolder folder;
    const std::string path = folder.File("store.db");
    // Opened and dropped at once, so that the file and its table exist before the plain SQL below
    // inserts into it.
    engine::SqliteStore::Open(path);
    // The balance is pasted in as an SQL literal, so each row decides whether a real, a wide
    // integer or a quoted text is inserted.
    ASSERT_TRUE(RunSql(path, std::string("INSERT INTO kv VALUES('TotalCoins', ") + c.stored +
                                 "), ('TRAINS', '1#0#0#0#0#0#0#0#0')"));
    {
        SavedRun run(engine::SqliteStore::Open(path));
        EXPECT_EQ(run.Manager().totalCoins, c.read);
        EXPECT_FALSE(run.store->HasKey("Train1")) << "no first-run grant over a balance that is there";
        // The price must come off the stored balance and not off the one shown: 3000000000 less
        // 3000 leaves 2999997000, whereas the shown 2147483647 would leave 2147480647. In the same
        // way 50000.5 keeps its half.
        run.Manager().RequestToBuyTrain(3000, 1, GAME_STATE::TRAIN_SELECTION);
        EXPECT_EQ(run.store->GetString("TRAINS"), "1#1#0#0#0#0#0#0#0");
    }
    // Read from the file after the run has gone, so this checks what was saved and not what the
    // run had in memory.
    EXPECT_EQ(OnFile(path, "TotalCoins"), c.afterBuying);
}

const LaterBalance kLaterBalances[] = {
    {"Real", "50000.5", 50000, "real 47000.5"},
    {"Beyond32Bits", "3000000000", 2147483647, "integer 2999997000"},
    {"Text", "'50000'", 50000, "integer 47000"},
};

INSTANTIATE_TEST_SUITE_P(Balances, SaveLaterVersion, ::testing::ValuesIn(kLaterBalances),
                         [](const ::testing::TestParamInfo<LaterBalance>& info) { return std::string(info.param.name); });

TEST(SaveLockedAtStart, WhatTheRunPlayedIsMergedIntoTheSaveOnceItCanBeRead) {
    test_support::TempFolder folder;
    const std::string path = folder.File("store.db");
    {
        auto save = engine::SqliteStore::Open(path);
        save->SetInt("TotalCoins", 50000);
        save->SetString("TRAINS", "1#0#1#0#0#0#0#0#0");
        save->SetInt("UnloackedLevelsCount", 6);
        save->SetInt("RewardDay", 5);
        save->SetInt("MusicVolume", 30);
        save->SetInt("DrivingStars1", 2);
        save->SetInt("DrivingBestTime1", 90000);
        save->SetInt("DrivingBestTime2", 90000);
    }
    // Another program holds the save past the start-up wait.
    const pid_t locker = test_support::HoldLocked(path, 1.5, /*legacy=*/true, "SELECT 1");
    ASSERT_GT(locker, 0);
    engine::SqliteStore::Options options;
    // Opening gives up after 0.1 s while the lock is held for 1.5 s, so the run has to start
    // without having read the save.
    options.busyTimeoutMs = 100;
    SavedRun run(engine::SqliteStore::Open(path, nullptr, options));
    GameManager& gm = run.Manager();
    EXPECT_EQ(gm.totalCoins, 1000) << "a first run's balance until the save is read";

    // Play: coins earned and a locomotive owned, a level reached, the reward
    // calendar started afresh, the music turned up.
    SaveData& save = SaveData::Of(run.engine);
    Wallet::PayCoins(500);
    // Index 4 is the fifth locomotive, which the save does not own; the save in turn owns the
    // third, which this run does not. Neither record contains the other, so only a union passes.
    gm.SetCurrentValueToDB(4, GAME_STATE::TRAIN_SELECTION);
    save.Set(SaveKeys::UnloackedLevelsCount, 2);
    save.ResetToFirst(SaveKeys::RewardDay);
    save.Set(SaveKeys::MusicVolume, 80);
    save.Set(SaveKeys::DrivingStarsOf[0], 3);
    // One time is worse than the save's 90000 and the next is better, so neither "the run wins"
    // nor "the save wins" would pass both checks.
    save.Set(SaveKeys::DrivingBestTimeOf[0], 95000);
    save.Set(SaveKeys::DrivingBestTimeOf[1], 80000);
    run.Run(0.5);
    EXPECT_EQ(run.store->GetInt("TotalCoins"), 1500) << "not read yet";

    ::waitpid(locker, nullptr, 0);
    run.Run(engine::StoreWatch::kRetrySeconds + 0.5);
    EXPECT_FALSE(run.store->Unsaved());
    // Only what was earned counts: 50000 plus 500. The 1000 the run started with is a first-run
    // balance and must not be added, which would give 51500 here.
    EXPECT_EQ(gm.totalCoins, 50500) << "the coins earned meanwhile are added to the save's";
    EXPECT_EQ(gm.TRAINS[2], "1");
    EXPECT_EQ(gm.TRAINS[4], "1");
    Wallet::PayCoins(1000);  // the run goes on from the merged balance
    // The run and the engine's services each hold the store. Both let go here, so the file is read
    // back through a fresh connection.
    run.store.reset();
    run.engine.GetServices().Clear();

    auto reopened = engine::SqliteStore::Open(path);
    EXPECT_EQ(reopened->GetInt("TotalCoins"), 51500);
    EXPECT_EQ(reopened->GetString("TRAINS"), "1#0#1#0#1#0#0#0#0") << "ownership is the union";
    EXPECT_EQ(reopened->GetInt("UnloackedLevelsCount"), 6) << "progress is the larger";
    EXPECT_EQ(reopened->GetInt("RewardDay"), 5) << "the reward calendar is the save's";
    EXPECT_EQ(reopened->GetInt("MusicVolume"), 80) << "a setting is the run's";
    EXPECT_EQ(reopened->GetInt("DrivingStars1"), 3) << "the best stars are the more";
    EXPECT_EQ(reopened->GetInt("DrivingBestTime1"), 90000) << "a best time is the shorter";
    EXPECT_EQ(reopened->GetInt("DrivingBestTime2"), 80000);
    EXPECT_EQ(reopened->GetInt("Train1"), 1) << "a key the save lacked takes the run's value";
}

}  // namespace
