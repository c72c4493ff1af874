// The save store: defaults, kinds of value, persistence across a reopen, and a
// damaged file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <sqlite3.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "support/StoreFile.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_support::OnFile;
using test_support::TempFolder;

/// The same behaviour is asked of both stores.
template <typename T>
class StoreContract : public ::testing::Test {
protected:
    // Builds the store under test: a MemoryStore from nothing, a SqliteStore on a file in folder_.
    // For SqliteStore a second call in the same test would open the same file again, not a fresh
    // store.
    std::unique_ptr<KeyValueStore> Make() {
        if constexpr (std::is_same_v<T, MemoryStore>) {
            return std::make_unique<MemoryStore>();
        } else {
            return SqliteStore::Open(folder_.File("store.db"));
        }
    }
    // The store is a local of the test body, so it is destroyed, and its file closed, before this
    // folder object goes.
    TempFolder folder_;
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
// Each TYPED_TEST below is built once for each kind, so an expectation added there has to hold for
// both stores.
TYPED_TEST_SUITE(StoreContract, StoreKinds);

TYPED_TEST(StoreContract, AbsentKeysReadAsDefaultsAndHasKeyTellsWritten) {
    // `this->` is needed because the base class depends on the type parameter; a bare Make() would
    // not be found.
    auto store = this->Make();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("TotalCoins"), 0);
    EXPECT_EQ(store->GetString("TRAINS"), "");
    EXPECT_FALSE(store->HasKey("TotalCoins"));
    // Writing the default still counts as a write. GetInt gives 0 before and after this line, so
    // only HasKey can tell the two apart.
    store->SetInt("TotalCoins", 0);
    EXPECT_TRUE(store->HasKey("TotalCoins"));
    EXPECT_FALSE(store->HasKey("totalcoins"));  // case matters
}

TYPED_TEST(StoreContract, LastWriteDecidesTheKindOfValue) {
    auto store = this->Make();
    store->SetInt("k", 42);
    // Reading with the other kind's getter gives that kind's default, with no conversion: the 42
    // does not come back as "42", nor the text below as 1.
    EXPECT_EQ(store->GetString("k"), "");
    store->SetString("k", "1#0#0");
    EXPECT_EQ(store->GetInt("k"), 0);
    EXPECT_EQ(store->GetString("k"), "1#0#0");
}

TYPED_TEST(StoreContract, EntriesAreSortedWithIntegersInDecimal) {
    auto store = this->Make();
    // The lowest 32-bit value is spelled as a sum because 2147483648 alone does not fit an int.
    // The keys are written as b, a, c so that the sorted order differs from the order of writing.
    store->SetInt("b", -2147483647 - 1);
    store->SetString("a", "x y");
    store->SetInt("c", 2147483647);
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(store->Entries(), (Entries{{"a", "x y"}, {"b", "-2147483648"}, {"c", "2147483647"}}));
}

TYPED_TEST(StoreContract, CountersStopAtThe32BitLimits) {
    auto store = this->Make();
    struct Case {
        std::int32_t stored;
        std::int32_t delta;
        std::int32_t expected;
    };
    // The third case would reach 2147483700, which is 53 past the limit, so the counter stops at
    // 2147483647 instead of wrapping to a negative number. The fourth does the same at the lower
    // end, and the last shows that crossing zero is no limit.
    const Case cases[] = {
        {0, 1, 1}, {2147483647, 1, 2147483647}, {2147483600, 100, 2147483647},
        {-2147483647 - 1, -1, -2147483647 - 1}, {5, -7, -2},
    };
    for (const Case& c : cases) {
        store->SetInt("PageCount", c.stored);
        EXPECT_EQ(store->AddInt("PageCount", c.delta), c.expected) << c.stored << " + " << c.delta;
        EXPECT_EQ(store->GetInt("PageCount"), c.expected);
    }
    // An absent key counts from 0, so the result is 0 + 3.
    EXPECT_EQ(store->AddInt("NeverWritten", 3), 3);
}

TEST(SqliteStoreTest, ValuesSurviveAReopen) {
    TempFolder folder;
    const std::string path = folder.File("store.db");
    {
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("TotalCoins", 1000);
        store->SetInt("TotalCoins", 2500);
        store->SetString("TRAINS", "1#0#0#0#1#0#0#0#0");
        // Keys and texts that look like SQL are only data.
        store->SetString("it's'); DROP TABLE kv; --", "v'\"");
    }
    // The first store went out of scope above, so these values can only come from the file.
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("TotalCoins"), 2500);
    EXPECT_EQ(store->GetString("TRAINS"), "1#0#0#0#1#0#0#0#0");
    EXPECT_EQ(store->GetString("it's'); DROP TABLE kv; --"), "v'\"");
    // Four writes leave three entries: the second write of TotalCoins replaced the first, and the
    // key that looks like SQL is a row like the others.
    EXPECT_EQ(store->Entries().size(), 3u);
}

TEST(SqliteStoreTest, DamagedFileIsKeptAsideAndANewStoreStarts) {
    TempFolder folder;
    const std::string path = folder.File("store.db");
    {
        std::ofstream junk(path, std::ios::binary);
        // A SQLite file begins with a fixed header text. These bytes do not, so the whole file is
        // refused and there are no rows to bring back.
        junk << "this is not a database file, just some bytes of a broken save";
        for (int i = 0; i < 2000; ++i) junk << char(i * 37);
    }
    // The capture has to be in place before Open, since the warning counted below is logged while
    // the file is being opened.
    LogCapture capture;
    auto store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("TotalCoins"));
    ASSERT_FALSE(store->DamagedCopy().empty());
    EXPECT_TRUE(fs::exists(store->DamagedCopy()));
    EXPECT_NE(store->DamagedCopy().find("store.db.damaged-"), std::string::npos);
    EXPECT_EQ(capture.Count("damaged"), 1);

    store->SetInt("TotalCoins", 7);
    // Closes the store before the path is opened again, so the 7 is read back from the new file.
    store.reset();
    auto reopened = SqliteStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("TotalCoins"), 7);
    // Only the open that set the file aside names a copy; the next one finds a healthy store.
    EXPECT_TRUE(reopened->DamagedCopy().empty());
}


TEST(SqliteStoreTest, ValuesThisVersionCannotHoldAreKept) {
    TempFolder folder;
    const std::string path = folder.File("store.db");
    {
        // This first open also creates the kv table, which the plain INSERT below relies on.
        auto store = SqliteStore::Open(path);
        store->SetInt("good", 1);
    }
    // What a later version might write: a balance beyond 32 bits, a real, a number as text, a blob.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The rows go in through SQLite itself because SetInt takes 32-bit values only and could
        // not write them.
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO kv VALUES('wide', 99999999999), ('real', 50000.5), ('text', '50000'), "
                               "('debt', -99999999999), ('blob', x'00ff')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    {
        auto store = SqliteStore::Open(path);
        struct Read {
            const char* key;
            std::int32_t asInt;
        };
        // GetInt gives the nearest value that fits: 99999999999 reads as the upper limit,
        // -99999999999 as the lower, 50000.5 loses its fraction, the text is read as a number and
        // the blob gives 0.
        for (const Read r : {Read{"wide", 2147483647}, Read{"real", 50000}, Read{"text", 50000},
                             Read{"debt", -2147483647 - 1}, Read{"blob", 0}, Read{"good", 1}}) {
            EXPECT_TRUE(store->HasKey(r.key)) << r.key << " is not dropped";
            EXPECT_EQ(store->GetInt(r.key), r.asInt) << r.key;
        }
        using Entries = std::vector<std::pair<std::string, std::string>>;
        // Entries shows the values as they are stored, not as GetInt narrows them, so nothing is
        // cut to 32 bits here.
        EXPECT_EQ(store->Entries(), (Entries{{"blob", "x'00ff'"}, {"debt", "-99999999999"}, {"good", "1"},
                                            {"real", "50000.5"}, {"text", "50000"}, {"wide", "99999999999"}}));
        // Writes move the numbers by the change written.
        store->SetInt("wide", 2147483647 - 1000);
        // The key read as 50000, so writing 51000 is a change of +1000, and the stored 50000.5
        // becomes 51000.5 with its fraction kept.
        store->SetInt("real", 51000);
        EXPECT_EQ(store->GetInt("real"), 51000);
        store->SetInt("good", 2);
    }
    // The key read as 2147483647 and was set 1000 lower, so 1000 comes off the stored number:
    // 99999999999 - 1000 = 99999998999. Storing the written value itself would have lost the rest
    // of the balance.
    EXPECT_EQ(OnFile(path, "wide"), "integer 99999998999");
    EXPECT_EQ(OnFile(path, "real"), "real 51000.5");
    EXPECT_EQ(OnFile(path, "text"), "text '50000'") << "never written: left as it was";
    EXPECT_EQ(OnFile(path, "blob"), "blob X'00FF'");
    EXPECT_EQ(OnFile(path, "good"), "integer 2");
}

struct PathForm {
    const char* name;
    const char* folder;  ///< the profile folder's name, inside a temporary folder
    /// The path the store is opened by, made from the file's absolute path.
    std::string (*form)(const fs::path& file);
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const PathForm& c, std::ostream* out) { *out << c.name; }

class SalvagePath : public ::testing::TestWithParam<PathForm> {};

// The store is written by its plain absolute path, cut short, then opened by the path under test,
// so only the damaged open and its salvage meet the unusual form.
TEST_P(SalvagePath, ADamagedSaveIsSalvagedWhateverItsPathLooksLike) {
    const PathForm& c = GetParam();
    TempFolder folder;
    const fs::path file = folder.Path() / c.folder / "store.db";
    fs::create_directories(file.parent_path());
    {
        auto store = SqliteStore::Open(file.string());
        store->Begin();
        for (int i = 0; i < 300; ++i) store->SetString("row" + std::to_string(1000 + i), std::string(60, 'r'));
        store->Commit();
    }
    // Keeps the first 60 percent: the header survives, so the file still looks like a database,
    // but the pages past the cut are gone.
    fs::resize_file(file, fs::file_size(file) * 6 / 10);
    const std::string path = c.form(file);
    auto store = SqliteStore::Open(path);
    ASSERT_FALSE(store->DamagedCopy().empty());
    // Salvaged() may hold no number at all; that counts as 0 here and fails the test.
    EXPECT_GT(store->Salvaged().value_or(0), 0) << path;
    EXPECT_TRUE(store->HasKey("row1000")) << path;
}

// In a file URI, "?" starts the query, "#" the fragment, "%20" stands for a space, and two leading
// slashes introduce a host name. A path put into a URI unescaped would therefore name another
// file. The relative form depends on the working directory.
const PathForm kPathForms[] = {
    {"Plain", "profile", [](const fs::path& file) { return file.string(); }},
    {"TwoLeadingSlashes", "profile", [](const fs::path& file) { return "/" + file.string(); }},
    {"UriCharacters", "pro?file#1%20", [](const fs::path& file) { return file.string(); }},
    {"Relative", "profile", [](const fs::path& file) { return fs::relative(file).string(); }},
};

INSTANTIATE_TEST_SUITE_P(Forms, SalvagePath, ::testing::ValuesIn(kPathForms),
                         [](const ::testing::TestParamInfo<PathForm>& info) { return std::string(info.param.name); });

TEST(SqliteStoreTest, MissingFolderIsReportedAndTheRunGoesOnUnsaved) {
    std::string error;
    // SQLite creates a missing file but not a missing folder, so this open fails on disk. The
    // caller still gets a usable store, with the reason in `error` and the values held in memory.
    auto store = SqliteStore::Open("/nonexistent-folder-for-trainsim/store.db", &error);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(error.empty());
    store->SetInt("TotalCoins", 5);
    EXPECT_EQ(store->GetInt("TotalCoins"), 5);
    EXPECT_TRUE(store->Unsaved());
}

}  // namespace
