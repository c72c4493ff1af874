// The browser's save store: writes go out in batches, one on its way at a time,
// each all or nothing; a failed batch comes back without undoing newer writes;
// a save that could not be read is never taken for an empty one.

#include <gtest/gtest.h>

#include <memory>

#include "platform/store/BrowserStore.h"
#include "platform/store/ScriptedChannel.h"

using namespace engine;
using test_support::ScriptedChannel;

namespace {

// Drives a BrowserStore through a ScriptedChannel, with the test deciding how each batch ends.
// Open builds the store and must come first; Flush or Retry may then send a batch, and Answer sets
// an outcome that the store notices on its next Flush or Retry. The log is shared with the
// channel, so the sent batches and the stored values can still be read once the store owns the
// channel.
class BrowserStoreTest : public ::testing::Test {
protected:
    // An empty map, the default, means the save was read and held nothing; std::nullopt means it
    // could not be read, which the store treats as unsaved from the start.
    void Open(std::optional<BrowserStore::Values> saved = BrowserStore::Values{}, BrowserStore::Values carried = {}) {
        store_ = std::make_unique<BrowserStore>(std::make_unique<ScriptedChannel>(log_), std::move(saved),
                                                std::move(carried));
    }
    void Answer(int batch, ScriptedChannel::State state) { log_->answers[batch] = state; }
    size_t Batches() const { return log_->batches.size(); }
    // Batches are numbered from 1, so id 1 is element 0. An id that was not sent makes at() throw,
    // 0 included, because the subtraction wraps round.
    const BrowserStore::Values& Batch(int id) const { return log_->batches.at(static_cast<size_t>(id) - 1); }

    std::shared_ptr<ScriptedChannel::Log> log_ = std::make_shared<ScriptedChannel::Log>();
    std::unique_ptr<BrowserStore> store_;
};

using State = BrowserStore::Channel::State;

}  // namespace

TEST_F(BrowserStoreTest, WhatWasSavedReadsBackAndAFrameOfWritesIsOneBatch) {
    Open(BrowserStore::Values{{"TotalCoins", 3000}, {"TRAINS", std::string("1,0,0")}});
    EXPECT_EQ(store_->GetInt("TotalCoins"), 3000);
    EXPECT_EQ(store_->GetString("TRAINS"), "1,0,0");
    store_->Flush();
    EXPECT_EQ(Batches(), 0u) << "nothing written, nothing sent";

    store_->SetInt("TotalCoins", 2000);
    store_->SetString("TRAINS", "1,1,0");
    EXPECT_EQ(store_->GetInt("TotalCoins"), 2000) << "a write reads back at once";
    store_->Flush();
    ASSERT_EQ(Batches(), 1u);
    EXPECT_EQ(Batch(1).size(), 2u);
    EXPECT_EQ(store_->PendingWrites(), 2u);
    EXPECT_FALSE(store_->Unsaved()) << "on its way is not unsaved";
    Answer(1, State::Written);
    // The outcome is collected by this Flush; until then the two sent writes still count as
    // pending.
    store_->Flush();
    EXPECT_EQ(store_->PendingWrites(), 0u);
    EXPECT_EQ(std::get<std::int32_t>(log_->stored.at("TotalCoins")), 2000);
}

TEST_F(BrowserStoreTest, WritesMadeWhileABatchIsOnItsWayGoInTheNextOneInOrder) {
    Open();
    store_->SetInt("TotalCoins", 1000);
    store_->Flush();
    store_->SetInt("TotalCoins", 2000);
    store_->SetInt("UnloackedLevelsCount", 2);
    store_->Flush();
    EXPECT_EQ(Batches(), 1u) << "a second batch while the first is on its way";
    Answer(1, State::Written);
    // One Flush does both jobs: it takes in the answer for batch 1 and sends the writes that were
    // waiting, so the count goes from 1 to 2.
    store_->Flush();
    ASSERT_EQ(Batches(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(Batch(2).at("TotalCoins")), 2000);
    Answer(2, State::Written);
    store_->Flush();
    EXPECT_EQ(std::get<std::int32_t>(log_->stored.at("TotalCoins")), 2000);
    EXPECT_EQ(std::get<std::int32_t>(log_->stored.at("UnloackedLevelsCount")), 2);
}

TEST_F(BrowserStoreTest, AFailedBatchWaitsForTheRetryAndNeverUndoesANewerWrite) {
    Open();
    store_->SetInt("TotalCoins", 2000);
    store_->SetInt("UnloackedLevelsCount", 2);
    store_->Flush();
    store_->SetInt("TotalCoins", 3000);  // newer than the batch on its way
    Answer(1, State::Failed);
    // The failure is noticed here. UnloackedLevelsCount goes back to the waiting writes, while
    // TotalCoins keeps the newer 3000 and not the failed 2000.
    store_->Flush();
    EXPECT_TRUE(store_->Unsaved());
    EXPECT_EQ(Batches(), 1u) << "a full storage is not hammered every frame";
    store_->Flush();
    EXPECT_EQ(Batches(), 1u);

    // The result tells whether everything is saved, not whether a batch was sent: false here,
    // although batch 2 has just gone out, and true below once its answer is in.
    EXPECT_FALSE(store_->Retry());
    ASSERT_EQ(Batches(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(Batch(2).at("TotalCoins")), 3000);
    EXPECT_EQ(std::get<std::int32_t>(Batch(2).at("UnloackedLevelsCount")), 2) << "the failed write came back";
    EXPECT_TRUE(store_->Unsaved()) << "still unsaved until the retry lands";
    Answer(2, State::Written);
    EXPECT_TRUE(store_->Retry());
    EXPECT_FALSE(store_->Unsaved());
    EXPECT_EQ(std::get<std::int32_t>(log_->stored.at("TotalCoins")), 3000);
    EXPECT_EQ(store_->GetInt("TotalCoins"), 3000);

    store_->SetInt("TotalCoins", 4000);
    store_->Flush();
    EXPECT_EQ(Batches(), 3u) << "back to one batch a frame once saving works";
}

TEST_F(BrowserStoreTest, ASaveThatCouldNotBeReadIsUnsavedUntilABatchLands) {
    Open(std::nullopt);
    EXPECT_TRUE(store_->Unsaved()) << "progress cannot be saved from the start";
    EXPECT_EQ(store_->GetInt("TotalCoins"), 0);
    store_->SetInt("TotalCoins", 1000);
    store_->Flush();
    Answer(1, State::Failed);
    store_->Flush();
    EXPECT_TRUE(store_->Unsaved());
    // After a failure Flush sends nothing more by itself, so it takes this Retry to produce the
    // batch 2 answered next.
    store_->Retry();
    Answer(2, State::Written);
    store_->Flush();
    EXPECT_FALSE(store_->Unsaved());
    EXPECT_EQ(store_->PendingWrites(), 0u);
}

TEST_F(BrowserStoreTest, ACommitsWritesAreNeverSplitAcrossBatches) {
    Open();
    store_->Begin();
    store_->SetInt("TotalCoins", 500);
    store_->Begin();  // nested: only the outermost commit counts
    store_->SetString("TRAINS", "1,1,0");
    // Two Begins and one Commit leave the outer one open, so neither Flush nor Retry may send yet.
    store_->Commit();
    store_->Flush();
    store_->Retry();
    EXPECT_EQ(Batches(), 0u) << "a batch went out in the middle of a commit";
    store_->SetInt("UnloackedLevelsCount", 3);
    store_->Commit();
    store_->Flush();
    ASSERT_EQ(Batches(), 1u);
    // All three writes travel together: the two made before the inner Commit and the one made
    // after it.
    EXPECT_EQ(Batch(1).size(), 3u);
}

TEST_F(BrowserStoreTest, AnEarlierSaveIsHandedOverOnceAndIsNotStoredUntilWritten) {
    Open(BrowserStore::Values{}, BrowserStore::Values{{"TotalCoins", 4321}, {"TRAINS", std::string("1#1")}});
    // Carried-over values are kept apart from the store's own keys; the game has to take them and
    // write them itself to have them saved.
    EXPECT_FALSE(store_->HasKey("TotalCoins"));
    const KeyValueStore::Written carried = store_->TakeCarriedOver();
    EXPECT_EQ(carried.size(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(carried.at("TotalCoins")), 4321);
    EXPECT_TRUE(store_->TakeCarriedOver().empty());
    store_->Flush();
    EXPECT_EQ(Batches(), 0u) << "nothing is sent that the game did not write";
}
