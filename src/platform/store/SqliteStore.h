#pragma once
// The store kept in an SQLite file (the profile's store.db). Every write goes to
// the file at once (write-ahead log, synchronous=NORMAL: a committed write
// survives the process being killed). Values are also held in memory, so reads
// never touch the file.
//
// Failures are told apart, and none of them loses what the file holds:
// - a store that another process holds busy or locked is waited for (up to the
//   busy timeout) and then opened; two processes creating the store at once both
//   end up with the one table;
// - a file that SQLite reports as corrupt or as no database, or that fails the
//   quick integrity check, is moved aside as "<file>.damaged-<UTC time>" (with its
//   journal files), a new store takes its place, and every row that can still be
//   read from the damaged copy is salvaged into it (Salvaged(), DamagedCopy());
// - a store that cannot be written (disk full, read-only, unreachable, a folder
//   in its place) runs on what could be read, leaves the file as it is and keeps
//   each write that did not reach the file pending; Retry() (and every later
//   write) tries them again. Unsaved() tells that progress is not on file. When
//   nothing could be read from a file that exists, nothing is ever written to
//   it in this run, so a save the game could not see is never overwritten.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteStoreOptions {
    /// How long a busy or locked store is waited for, at open and per write.
    int busyTimeoutMs = 5000;
    /// SQLite's file-system layer by name ("" = the default); tests use one that
    /// fails writes on purpose.
    std::string vfs;
    /// Each commit waits until the device has it (synchronous=FULL), so a power
    /// cut right after an action keeps the action; false: only a kill is survived
    /// (synchronous=NORMAL), and a power cut may lose the commits since the last
    /// checkpoint.
    bool durable = true;
};

class SqliteStore : public KeyValueStore {
public:
    using Options = SqliteStoreOptions;

    /// Opens or creates the store at `path`. Never null: when the file cannot be
    /// had, the store runs on what could be read and `error` (when given) says why.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error = nullptr,
                                             const Options& options = Options());
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t GetInt(const std::string& key) const override { return cache_.GetInt(key); }
    std::string GetString(const std::string& key) const override { return cache_.GetString(key); }
    bool HasKey(const std::string& key) const override { return cache_.HasKey(key); }
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    std::vector<std::pair<std::string, std::string>> Entries() const override { return cache_.Entries(); }

    void Begin() override { ++depth_; }
    void Commit() override;
    bool Unsaved() const override { return !db_ || !pending_.empty(); }
    /// Writes what is pending (reopening the file when it could not be written
    /// before); true when nothing is pending any more.
    bool Retry() override;
    std::optional<int> Salvaged() const override;

    /// Where the damaged file went when this open found one, else "".
    const std::string& DamagedCopy() const { return damagedCopy_; }
    /// Number of written values waiting to reach the file.
    size_t PendingWrites() const { return pending_.size(); }

private:
    SqliteStore(std::string path, Options options);
    bool Adopt(sqlite3* db, std::string* error);
    bool Prepare(std::string* error);
    bool LoadAll(sqlite3* db, std::string* error);
    bool WriteOne(const std::string& key, const MemoryStore::Value& value);
    bool FlushPending();
    void Write(const std::string& key, const MemoryStore::Value& value);
    /// Writes what is pending; logs the first failure of a spell (`key` names it).
    void Flush(const std::string& key);

    std::string path_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    MemoryStore cache_;
    std::map<std::string, MemoryStore::Value, std::less<>> pending_;
    /// False when the file exists but could not be read: then it is never written.
    bool mayWrite_ = true;
    /// Open Begin calls: writes wait in pending_ until the outermost Commit.
    int depth_ = 0;
    /// The current spell of failed writes has been logged.
    bool warned_ = false;
    std::string damagedCopy_;
    int salvaged_ = 0;
};

}  // namespace engine
