// The save store under failures a phone meets: a full disk, a read-only or
// unreachable place, a store held locked by another process, a truncated or
// corrupt file, and two processes creating the store at the same moment. None of
// them may lose what the file holds; only real damage sets the file aside.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/FaultyVfs.h"
#include "platform/store/SqliteStore.h"
#include "support/StoreLocker.h"
#include "support/TempFolder.h"

using namespace engine;
using test_support::VfsFault;
namespace fs = std::filesystem;

namespace {

constexpr int kRows = 400;

std::string RowKey(int i) { return "row" + std::to_string(1000 + i); }
std::string RowText(int i) { return std::string(60, static_cast<char>('a' + i % 26)) + std::to_string(i); }

/// A store holding TotalCoins = 2500 and kRows text rows, closed cleanly (all in the main file).
void WriteSave(const std::string& path) {
    auto store = SqliteStore::Open(path);
    store->Begin();
    store->SetInt("TotalCoins", 2500);
    for (int i = 0; i < kRows; ++i) store->SetString(RowKey(i), RowText(i));
    store->Commit();
}

std::vector<std::string> DamagedCopies(const fs::path& folder) {
    std::vector<std::string> copies;
    if (!fs::is_directory(folder)) return copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            copies.push_back(entry.path().string());
        }
    }
    return copies;
}

using test_support::HoldLocked;

/// Every entry of the store at `path` as a process of its own reads it (what is
/// on file, not what this process holds in memory).
std::map<std::string, std::string> ReadInAnotherProcess(const std::string& path) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        GetLogger().SetConsoleEnabled(false);
        std::string text;
        for (const auto& [key, value] : SqliteStore::Open(path)->Entries()) text += key + '\n' + value + '\n';
        (void)!::write(out[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    std::map<std::string, std::string> entries;
    std::istringstream lines(text);
    for (std::string key, value; std::getline(lines, key) && std::getline(lines, value);) entries[key] = value;
    return entries;
}

struct FailureCase {
    const char* name;
    /// Leaves the place of the store as the case needs it.
    std::function<void(const std::string& path)> prepare;
    VfsFault fault;                 ///< active while the store opens and is written
    std::int32_t coinsAfterOpen;    ///< what the run sees
    bool damaged;                   ///< the file is set aside (only real damage)
    bool unsavedAfterWrite;         ///< the write during the fault is pending
    /// Ends the fault beyond the layer's (makes the folder, for one).
    std::function<void(const std::string& path)> lift;
    bool writeReachesFile;          ///< once the fault ends, the pending write is on file
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

void Nothing(const std::string&) {}

pid_t gLocker = -1;

const FailureCase kCases[] = {
    {"DiskFull", WriteSave, VfsFault::DiskFull, 2500, false, true, Nothing, true},
    {"ReadOnly", WriteSave, VfsFault::ReadOnly, 2500, false, true, Nothing, true},
    // Read at once (the lock holds back writers only); the write waits for the lock.
    {"LockedByAnotherProcessFor2s",
     [](const std::string& path) {
         WriteSave(path);
         gLocker = HoldLocked(path, 2.0, false);
     },
     VfsFault::None, 2500, false, true,
     [](const std::string&) {
         ::waitpid(gLocker, nullptr, 0);  // the other process lets go
         gLocker = -1;
     },
     true},
    {"LegacyFileLockedFor2s",
     [](const std::string& path) { gLocker = HoldLocked(path, 2.0, true); },
     VfsFault::None, 2600, false, false, Nothing, true},
    {"FolderMissing",
     [](const std::string& path) { fs::remove_all(fs::path(path).parent_path()); },
     VfsFault::None, 0, false, true,
     [](const std::string& path) { fs::create_directories(fs::path(path).parent_path()); }, true},
    {"FolderInThePlaceOfTheFile",
     [](const std::string& path) { fs::create_directories(fs::path(path) / "inside"); },
     VfsFault::None, 0, false, true, Nothing, false},
    {"Truncated",
     [](const std::string& path) {
         WriteSave(path);
         fs::resize_file(path, fs::file_size(path) * 6 / 10);
     },
     VfsFault::None, -1, true, false, Nothing, true},
    {"CorruptPageInTheMiddle",
     [](const std::string& path) {
         WriteSave(path);
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(static_cast<std::streamoff>(fs::file_size(path) / 2));
         const std::string junk(4096, '\xA5');
         file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     },
     VfsFault::None, -1, true, false, Nothing, true},
};

class StoreFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StoreFailure, KeepsWhatTheFileHoldsAndSavesOnceItCan) {
    const FailureCase& c = GetParam();
    test_support::TempFolder folder;
    const std::string path = folder.File("profile/store.db");
    fs::create_directories(fs::path(path).parent_path());
    gLocker = -1;
    c.prepare(path);
    if (std::string(c.name).find("Locked") != std::string::npos) {
        ASSERT_GT(gLocker, 0) << "the locker did not start";
    }

    SqliteStore::Options options;
    options.vfs = test_support::FaultyVfsName();
    test_support::SetVfsFault(c.fault);
    std::string error;
    auto store = SqliteStore::Open(path, &error, options);
    ASSERT_NE(store, nullptr);
    if (c.coinsAfterOpen >= 0) {
        EXPECT_EQ(store->GetInt("TotalCoins"), c.coinsAfterOpen) << error;
    }
    EXPECT_EQ(!store->DamagedCopy().empty(), c.damaged) << error;
    EXPECT_EQ(DamagedCopies(fs::path(path).parent_path()).size(), c.damaged ? 1u : 0u);
    std::set<std::string> salvagedRows;
    if (c.damaged) {
        // Every row that came back is the row that was written, and some did.
        EXPECT_GT(store->Salvaged(), 0);
        int rows = 0;
        for (int i = 0; i < kRows; ++i) {
            if (!store->HasKey(RowKey(i))) continue;
            salvagedRows.insert(RowKey(i));
            ++rows;
            EXPECT_EQ(store->GetString(RowKey(i)), RowText(i));
        }
        EXPECT_GT(rows, 0);
        EXPECT_FALSE(store->Unsaved());
    }

    store->SetInt("TotalCoins", 4000);
    EXPECT_EQ(store->GetInt("TotalCoins"), 4000);
    EXPECT_EQ(store->Unsaved(), c.unsavedAfterWrite);

    test_support::SetVfsFault(VfsFault::None);
    c.lift(path);
    EXPECT_EQ(store->Retry(), c.writeReachesFile);
    store.reset();
    if (gLocker > 0) ::waitpid(gLocker, nullptr, 0);

    if (c.damaged) {
        // What was salvaged is on file: a new process reads every row that came back.
        const std::map<std::string, std::string> onFile = ReadInAnotherProcess(path);
        int rows = 0;
        for (int i = 0; i < kRows; ++i) {
            if (!salvagedRows.count(RowKey(i))) continue;
            ++rows;
            const auto it = onFile.find(RowKey(i));
            EXPECT_TRUE(it != onFile.end() && it->second == RowText(i)) << RowKey(i) << " was not saved";
        }
        EXPECT_GT(rows, 0);
    }
    if (c.writeReachesFile) {
        auto reopened = SqliteStore::Open(path);
        EXPECT_EQ(reopened->GetInt("TotalCoins"), 4000);
        EXPECT_FALSE(reopened->Unsaved());
        EXPECT_TRUE(reopened->DamagedCopy().empty());
    } else {
        EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside")) << "what was there is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFailure, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(StoreFailureTest, AWriteThatFailsMidRunIsKeptAndWrittenByTheNextOne) {
    test_support::TempFolder folder;
    const std::string path = folder.File("store.db");
    SqliteStore::Options options;
    options.vfs = test_support::FaultyVfsName();
    auto store = SqliteStore::Open(path, nullptr, options);
    store->SetInt("TotalCoins", 1000);
    LogCapture capture;
    test_support::SetVfsFault(VfsFault::DiskFull);
    store->SetInt("TotalCoins", 2000);
    store->SetString("TRAINS", "1#1#0#0#0#0#0#0#0");
    EXPECT_EQ(store->PendingWrites(), 2u);
    EXPECT_FALSE(store->Retry());
    EXPECT_EQ(capture.Count("could not write"), 1) << "one warning per spell of failures";
    test_support::SetVfsFault(VfsFault::None);
    store->SetInt("Level2", 1);  // the next write carries the pending ones
    EXPECT_FALSE(store->Unsaved());
    store.reset();
    auto reopened = SqliteStore::Open(path);
    EXPECT_EQ(reopened->GetInt("TotalCoins"), 2000);
    EXPECT_EQ(reopened->GetString("TRAINS"), "1#1#0#0#0#0#0#0#0");
    EXPECT_EQ(reopened->GetInt("Level2"), 1);
}

struct LateReadCase {
    const char* name;
    bool merges;                   ///< the run hands the store a merge (the game does)
    std::int32_t coinsAfterRead;   ///< what the store holds once read
};

void PrintTo(const LateReadCase& c, std::ostream* out) { *out << c.name; }

class StoreLateRead : public ::testing::TestWithParam<LateReadCase> {};

TEST_P(StoreLateRead, ASaveLockedPastTheStartIsReadLaterAndNeverWrittenOver) {
    const LateReadCase& c = GetParam();
    test_support::TempFolder folder;
    const std::string path = folder.File("store.db");
    WriteSave(path);
    // Locked by another process for longer than this run waits: nothing read.
    const pid_t locker = HoldLocked(path, 1.5, true);
    ASSERT_GT(locker, 0);
    SqliteStore::Options options;
    options.busyTimeoutMs = 100;
    auto store = SqliteStore::Open(path, nullptr, options);
    EXPECT_TRUE(store->ReadPending());
    EXPECT_FALSE(store->HasKey(RowKey(0)));
    KeyValueStore::Written handed;
    if (c.merges) {
        store->SetLateReadMerge([&](const KeyValueStore::Written& meanwhile) {
            handed = meanwhile;
            store->SetInt("TotalCoins", store->GetInt("TotalCoins") + 10);  // what the run earned
        });
    }
    store->SetInt("TotalCoins", 1000);  // a first run's balance: it must not replace the save's
    store->SetInt("MusicVolume", 40);   // the save has none: the run's value is kept
    EXPECT_FALSE(store->Retry()) << "still locked";
    EXPECT_TRUE(store->ReadPending());

    ::waitpid(locker, nullptr, 0);
    EXPECT_TRUE(store->Retry());
    EXPECT_FALSE(store->ReadPending());
    EXPECT_EQ(store->GetInt("TotalCoins"), c.coinsAfterRead);
    EXPECT_EQ(store->GetString(RowKey(0)), RowText(0)) << "the stored values show once read";
    EXPECT_EQ(store->GetInt("MusicVolume"), 40);
    if (c.merges) {
        const KeyValueStore::Written meanwhile = {{"MusicVolume", 40}, {"TotalCoins", 1000}};
        EXPECT_EQ(handed, meanwhile);
    }
    store.reset();
    auto reopened = SqliteStore::Open(path);
    EXPECT_EQ(reopened->GetInt("TotalCoins"), c.coinsAfterRead);
    EXPECT_EQ(reopened->GetInt("MusicVolume"), 40);
    EXPECT_EQ(reopened->GetString(RowKey(kRows - 1)), RowText(kRows - 1));
}

const LateReadCase kLateReads[] = {
    {"TheSavesValuesStandWithoutAMerge", false, 2600},
    {"TheMergeDecides", true, 2610},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreLateRead, ::testing::ValuesIn(kLateReads),
                         [](const ::testing::TestParamInfo<LateReadCase>& info) { return std::string(info.param.name); });

TEST(StoreFailureTest, AReadOnlySaveIsWrittenOnceItBecomesWritable) {
    test_support::TempFolder folder;
    fs::permissions(folder.Path(), fs::perms::all);
    const std::string path = folder.File("store.db");
    WriteSave(path);
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(path, readable);
    int up[2], down[2];
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The game, as a user the file's modes apply to (root may write any file).
        GetLogger().SetConsoleEnabled(false);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        auto store = SqliteStore::Open(path);
        store->SetInt("TotalCoins", 4000);
        const char seen[2] = {store->GetString(RowKey(0)) == RowText(0) ? 'y' : 'n', store->Unsaved() ? 'y' : 'n'};
        (void)!::write(up[1], seen, 2);
        char go = 0;
        (void)!::read(down[0], &go, 1);
        const char saved = store->Retry() ? 'y' : 'n';
        (void)!::write(up[1], &saved, 1);
        store.reset();
        ::_exit(0);
    }
    char seen[2] = {0, 0};
    ASSERT_EQ(::read(up[0], seen, 2), 2);
    EXPECT_EQ(seen[0], 'y') << "the save is read";
    EXPECT_EQ(seen[1], 'y') << "the write is pending";
    fs::permissions(path, readable | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    (void)!::write(down[1], "g", 1);
    char saved = 0;
    EXPECT_EQ(::read(up[0], &saved, 1), 1);
    EXPECT_EQ(saved, 'y') << "once writable, the retry writes";
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(SqliteStore::Open(path)->GetInt("TotalCoins"), 4000);
}

TEST(StoreFailureTest, ProcessesCreatingTheStoreAtOnceShareOneTable) {
    constexpr int kRounds = 20;
    constexpr int kProcesses = 4;
    for (int round = 0; round < kRounds; ++round) {
        test_support::TempFolder folder;
        const std::string path = folder.File("store.db");
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                char c;
                (void)!::read(go[0], &c, 1);  // all start together when the pipe closes
                GetLogger().SetConsoleEnabled(false);
                auto store = SqliteStore::Open(path);
                store->SetInt("p" + std::to_string(p), p + 1);
                // A write that met another's lock is pending; closing writes it.
                ::_exit(!store->Settle(5000) || !store->DamagedCopy().empty() ? 1 : 0);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        EXPECT_TRUE(DamagedCopies(folder.Path()).empty()) << "round " << round;
        auto store = SqliteStore::Open(path);
        for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(store->GetInt("p" + std::to_string(p)), p + 1) << "round " << round;
    }
}

}  // namespace
