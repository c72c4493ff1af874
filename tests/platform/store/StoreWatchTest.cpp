// The player is told about the save: a notice while progress cannot be saved
// (gone once the writes reach the file again), and one at the start of a run
// whose damaged save was rebuilt; the browser build's store is watched the
// same way.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Notices.h"
#include "platform/store/FaultyVfs.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreWatch.h"
#include "platform/store/BrowserStore.h"
#include "platform/store/ScriptedChannel.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

using namespace engine;
using test_support::VfsFault;

namespace {

// Runs an engine without a display on a store the test supplies. Tests advance it frame by frame
// and look for the notice card among the scene's objects, so they check what the player would see,
// not just the store's state.
class StoreWatchTest : public ::testing::Test {
protected:
    void Start(std::shared_ptr<KeyValueStore> store) {
        AddHeadlessSystems(engine_, RunServices{.store = std::move(store)});
        engine_.Scenes().Register("Empty", [](Scene&) {});
        engine_.Scenes().LoadScene("Empty");
    }
    // Advances engine time without waiting in real time. Run(0.5) makes five frames; rounding can
    // add one, as in Run(1.0), where ten steps of 0.1 add up to just under 1 and an eleventh
    // follows.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.1) engine_.Frame(0.1);
    }
    /// The text of the notice card `id` on screen, or "" when there is none.
    std::string NoticeText(const char* id) const {
        GameObject* card = engine_.Scenes().Find(id);
        if (card == nullptr) return "";
        const Text* text = card->GetComponentInChildren<Text>();
        // A card whose first text is missing or has another name gives "(no text)", so it cannot
        // pass for an absent card in the tests that expect "".
        return text && text->GetGameObject().Name() == NoticeOverlay::kTextName ? text->GetText() : "(no text)";
    }
    // The fault is set outside the fixture and would outlast a test that stops early. Clearing it
    // here also comes before engine_ is destroyed.
    void TearDown() override { test_support::SetVfsFault(VfsFault::None); }

    // Declared before engine_ so that it is destroyed after it: the engine lets go of the store
    // while the folder object still exists.
    test_support::TempFolder folder_;
    Engine engine_;
};

TEST_F(StoreWatchTest, UnsavedProgressIsShownUntilTheWritesReachTheFile) {
    SqliteStore::Options options;
    options.vfs = test_support::FaultyVfsName();
    // The test keeps its own pointer to the store it hands to the engine, so it can ask Unsaved(),
    // while the write below goes through the engine's service.
    std::shared_ptr<SqliteStore> store = SqliteStore::Open(folder_.File("store.db"), nullptr, options);
    Start(store);
    Run(0.5);
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "");

    test_support::SetVfsFault(VfsFault::DiskFull);
    engine_.GetServices().Get<KeyValueStore>()->SetInt("TotalCoins", 3000);
    Run(0.5);
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "Progress cannot be saved");
    Run(StoreWatch::kRetrySeconds * 2);
    EXPECT_TRUE(store->Unsaved()) << "still full: still pending";
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "Progress cannot be saved");

    test_support::SetVfsFault(VfsFault::None);
    // A full retry period plus a margin, so that a retry falls after the fault has ended wherever
    // the watch was in its period.
    Run(StoreWatch::kRetrySeconds + 0.5);
    EXPECT_FALSE(store->Unsaved()) << "the watch wrote the pending value without another write";
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "");
    EXPECT_EQ(SqliteStore::Open(folder_.File("store.db"))->GetInt("TotalCoins"), 3000);
}

TEST_F(StoreWatchTest, TheBrowsersStoreIsWatchedTheSameWay) {
    // The page's storage refuses (full), then has room again.
    auto log = std::make_shared<test_support::ScriptedChannel::Log>();
    // The store owns the channel, but the log is shared, so the test can still set answers and
    // read batches after handing the channel over.
    auto store = std::make_shared<BrowserStore>(std::make_unique<test_support::ScriptedChannel>(log),
                                                BrowserStore::Values{});
    Start(store);
    store->SetInt("TotalCoins", 3000);
    store->Flush();  // the page's end of frame
    // Batch ids count from 1, because Send returns the number of batches kept so far. Until this
    // line batch 1 was still being written.
    log->answers[1] = test_support::ScriptedChannel::State::Failed;
    store->Flush();
    Run(0.5);
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "Progress cannot be saved");
    Run(StoreWatch::kRetrySeconds + 0.5);
    // Exactly two: batch 2 has no answer yet and counts as still being written, so it must not be
    // sent a third time.
    ASSERT_EQ(log->batches.size(), 2u) << "the watch sent the values again";
    log->answers[2] = test_support::ScriptedChannel::State::Written;
    Run(StoreWatch::kRetrySeconds + 0.5);
    EXPECT_FALSE(store->Unsaved());
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "");
    // `stored` is filled only when the store asks for the state of a batch answered Written, so
    // the value also shows that the answer was collected.
    EXPECT_EQ(std::get<std::int32_t>(log->stored.at("TotalCoins")), 3000);
}

TEST_F(StoreWatchTest, ARebuiltSaveIsToldOnceAtTheStart) {
    {
        auto store = SqliteStore::Open(folder_.File("store.db"));
        store->SetInt("TotalCoins", 1);
    }
    // The temporary stream closes at the end of this statement, so the junk is on file before the
    // store is opened again.
    std::ofstream(folder_.File("store.db"), std::ios::binary | std::ios::trunc) << std::string(5000, 'x');
    Start(SqliteStore::Open(folder_.File("store.db")));
    Run(0.5);
    EXPECT_NE(NoticeText(StoreWatch::kSalvagedId).find("damaged"), std::string::npos);
    Run(StoreWatch::kSalvagedSeconds);
    EXPECT_EQ(NoticeText(StoreWatch::kSalvagedId), "");
    Run(1.0);
    // Asks Notices itself rather than the card, a second after the notice ended, to show that it
    // was not raised again.
    EXPECT_FALSE(engine_.GetServices().Get<Notices>()->IsShown(StoreWatch::kSalvagedId)) << "told once";
}

}  // namespace
