// The player is told about the save: a notice while progress cannot be saved
// (gone once the writes reach the file again), and one at the start of a run
// whose damaged save was rebuilt. Both hold for the file store itself and for
// it seen through the browser build's wrapper.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Notices.h"
#include "platform/store/FaultyVfs.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreWatch.h"
#include "platform/store/WriteNotingStore.h"
#include "platform/systems/EngineSystems.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

using namespace engine;
using test_support::VfsFault;

namespace {

/// How the run sees its file store.
enum class Seen { Directly, ThroughTheWebWrapper };

class StoreWatchTest : public ::testing::TestWithParam<Seen> {
protected:
    void Start(std::shared_ptr<SqliteStore> store) {
        store_ = store;
        std::shared_ptr<KeyValueStore> seen = store;
        if (GetParam() == Seen::ThroughTheWebWrapper) {
            seen = std::make_shared<WriteNotingStore>(store, [this] { ++noted_; });
        }
        AddHeadlessSystems(engine_, RunServices{.store = seen});
        engine_.Scenes().Register("Empty", [](Scene&) {});
        engine_.Scenes().LoadScene("Empty");
    }
    void Run(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.1) engine_.Frame(0.1);
    }
    /// The text of the notice card `id` on screen, or "" when there is none.
    std::string NoticeText(const char* id) const {
        GameObject* card = engine_.Scenes().Find(id);
        if (card == nullptr) return "";
        const Text* text = card->GetComponentInChildren<Text>();
        return text && text->GetGameObject().Name() == NoticeOverlay::kTextName ? text->GetText() : "(no text)";
    }
    void TearDown() override { test_support::SetVfsFault(VfsFault::None); }

    test_support::TempFolder folder_;
    Engine engine_;
    std::shared_ptr<SqliteStore> store_;
    int noted_ = 0;
};

TEST_P(StoreWatchTest, UnsavedProgressIsShownUntilTheWritesReachTheFile) {
    SqliteStore::Options options;
    options.vfs = test_support::FaultyVfsName();
    Start(SqliteStore::Open(folder_.File("store.db"), nullptr, options));
    Run(0.5);
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "");

    test_support::SetVfsFault(VfsFault::DiskFull);
    engine_.GetServices().Get<KeyValueStore>()->SetInt("TotalCoins", 3000);
    Run(0.5);
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "Progress cannot be saved");
    Run(StoreWatch::kRetrySeconds * 2);
    EXPECT_TRUE(store_->Unsaved()) << "still full: still pending";
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "Progress cannot be saved");

    const int notedBefore = noted_;
    test_support::SetVfsFault(VfsFault::None);
    Run(StoreWatch::kRetrySeconds + 0.5);
    EXPECT_FALSE(store_->Unsaved()) << "the watch wrote the pending value without another write";
    if (GetParam() == Seen::ThroughTheWebWrapper) {
        EXPECT_GT(noted_, notedBefore) << "the page is told to keep its files";
    }
    EXPECT_EQ(NoticeText(StoreWatch::kUnsavedId), "");
    EXPECT_EQ(SqliteStore::Open(folder_.File("store.db"))->GetInt("TotalCoins"), 3000);
}

TEST_P(StoreWatchTest, ARebuiltSaveIsToldOnceAtTheStart) {
    {
        auto store = SqliteStore::Open(folder_.File("store.db"));
        store->SetInt("TotalCoins", 1);
    }
    std::ofstream(folder_.File("store.db"), std::ios::binary | std::ios::trunc) << std::string(5000, 'x');
    Start(SqliteStore::Open(folder_.File("store.db")));
    Run(0.5);
    EXPECT_NE(NoticeText(StoreWatch::kSalvagedId).find("damaged"), std::string::npos);
    Run(StoreWatch::kSalvagedSeconds);
    EXPECT_EQ(NoticeText(StoreWatch::kSalvagedId), "");
    Run(1.0);
    EXPECT_FALSE(engine_.GetServices().Get<Notices>()->IsShown(StoreWatch::kSalvagedId)) << "told once";
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreWatchTest, ::testing::Values(Seen::Directly, Seen::ThroughTheWebWrapper),
                         [](const ::testing::TestParamInfo<Seen>& info) {
                             return info.param == Seen::Directly ? "Directly" : "ThroughTheWebWrapper";
                         });

}  // namespace
