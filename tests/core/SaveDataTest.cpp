// The key table and the save facade: every key named once, first values within
// their ranges, first values written only over a missing key, and a game action
// reaching the store as one commit however its parts nest.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/SaveData.h"
#include "core/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"

using namespace game;

namespace {

TEST(SaveKeysTest, EveryKeyIsNamedOnceAndItsFirstValueIsInItsRange) {
    std::set<std::string> names;
    for (const IntKey* key : SaveKeys::AllInts()) {
        SCOPED_TRACE(key->name);
        EXPECT_TRUE(names.insert(key->name).second) << "named twice";
        EXPECT_LE(key->min, key->max);
        if (key->first) {
            EXPECT_GE(*key->first, key->min);
            EXPECT_LE(*key->first, key->max);
        }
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

TEST(SaveKeysTest, FamiliesNameEachLocomotiveAndMiniLevel) {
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
    engine::LogCapture capture;
    EXPECT_EQ(SaveKeys::TrainVideoCount(9), nullptr);
    EXPECT_EQ(SaveKeys::TrainVideoCount(-1), nullptr);
    EXPECT_EQ(SaveKeys::LevelStars(0), nullptr);
    EXPECT_EQ(SaveKeys::LevelStars(6), nullptr);
    EXPECT_EQ(capture.Count("no video-count key") + capture.Count("no stars key"), 4);
}

struct SaveDataTest : ::testing::Test {
    SaveDataTest() { engine::AddRunServices(engine, {.store = store}); }

    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    engine::Engine engine;
};

TEST_F(SaveDataTest, FirstValuesAreWrittenOnlyOverAMissingKey) {
    SaveData& save = SaveData::Of(engine);
    store->SetInt("TotalCoins", 50000);
    EXPECT_FALSE(save.SetFirst(SaveKeys::TotalCoins));
    EXPECT_EQ(save.Get(SaveKeys::TotalCoins), 50000);
    EXPECT_TRUE(save.SetFirst(SaveKeys::UnloackedLevelsCount));
    EXPECT_EQ(store->GetInt("UnloackedLevelsCount"), 1);
    EXPECT_TRUE(save.SetFirst(SaveKeys::ClaimDone));
    EXPECT_EQ(store->GetString("ClaimDone"), "no");
    EXPECT_TRUE(save.SetFirst(SaveKeys::PlayDate, "2026-12-24T09:15:00"));
    EXPECT_FALSE(save.SetFirst(SaveKeys::PlayDate, "2027-01-01T00:00:00"));
    EXPECT_EQ(store->GetString("PlayDate"), "2026-12-24T09:15:00");

    engine::LogCapture capture;
    EXPECT_FALSE(save.SetFirst(SaveKeys::TotalScore)) << "no first value in the table";
    EXPECT_FALSE(store->HasKey("TotalScore"));
    EXPECT_EQ(capture.Count("has no first value"), 1);
}

TEST_F(SaveDataTest, AnActionIsOneCommitHoweverItsPartsNest) {
    SaveData& save = SaveData::Of(engine);
    const int before = store->Commits();
    {
        const SaveData::Action purchase(save);
        save.Add(SaveKeys::TotalCoins, -400);
        {
            const SaveData::Action ownership(engine);
            save.Set(SaveKeys::TRAINS, "1#1#0#0#0#0#0#0#0");
        }
        EXPECT_EQ(store->Commits(), before) << "the inner action does not commit";
        EXPECT_EQ(store->GetString("TRAINS"), "1#1#0#0#0#0#0#0#0") << "reads see the writes at once";
    }
    EXPECT_EQ(store->Commits(), before + 1);
    { const SaveData::Action nothing(save); }
    EXPECT_EQ(store->Commits(), before + 1) << "an action that wrote nothing commits nothing";
    save.Set(SaveKeys::RateDone, 1);
    EXPECT_EQ(store->Commits(), before + 2) << "a write outside an action commits alone";
}

TEST_F(SaveDataTest, AValueOutsideItsRangeIsStoredAndLogged) {
    engine::LogCapture capture;
    SaveData::Of(engine).Set(SaveKeys::LevelStarsOf[0], 4);
    EXPECT_EQ(store->GetInt("LevelStars1"), 4);
    EXPECT_EQ(capture.Count("LevelStars1 = 4 is outside 1"), 1);
}

TEST_F(SaveDataTest, OneFacadePerStoreAndAMemoryStoreWhenTheEngineHasNone) {
    SaveData& save = SaveData::Of(engine);
    EXPECT_EQ(&SaveData::Of(engine), &save);
    engine.GetServices().Remove<engine::KeyValueStore>();
    engine::LogCapture capture;
    SaveData& standIn = SaveData::Of(engine);
    standIn.Set(SaveKeys::TotalCoins, 7);
    EXPECT_EQ(SaveData::Of(engine).Get(SaveKeys::TotalCoins), 7);
    EXPECT_EQ(capture.Count("no key-value store"), 1);
    EXPECT_FALSE(store->HasKey("TotalCoins")) << "the removed store is not written";
}

}  // namespace
