#pragma once
// The store kept in an SQLite file (the profile's store.db). Every write goes to
// the file at once, each commit in one transaction (write-ahead log): a commit
// survives the process being killed, and with `durable` (the default) a power
// cut too. Values are also held in memory, so reads never touch the file.
//
// Failures are told apart, and none of them loses what the file holds:
// - opening waits for another process that holds the store busy or locked, but
//   never longer than the busy timeout in all; two processes creating the store
//   at once both end up with the one table;
// - a write never waits for another process (beyond a few milliseconds): one
//   that cannot take the write lock stays pending and Retry(), which the frame
//   loop calls, writes it once the lock is free;
// - a file that SQLite reports as corrupt or as no database, or that fails the
//   quick integrity check, is moved aside as "<file>.damaged-<UTC time>" (with its
//   journal files), a new store takes its place, and every row that can still be
//   read from the damaged copy is salvaged into it (Salvaged(), DamagedCopy());
// - a store that cannot be written (disk full, read-only, unreachable, a folder
//   in its place) runs on what could be read, leaves the file as it is and keeps
//   each write that did not reach the file pending; Retry() (and every later
//   write) tries them again, reopening a file that was read-only. Unsaved()
//   tells that progress is not on file;
// - a file that exists but could not be read whole at the start (held locked
//   past the wait) is never written over: the run goes on from what could be
//   read, every Retry() tries to read it again, and once read, what the run
//   wrote meanwhile is merged into it (SetLateReadMerge; without a merge the
//   save's values stand) before anything is written;
// - a row this version cannot hold (an integer beyond 32 bits, a real, a blob)
//   is kept as it is: it reads as the nearest 32-bit integer (a blob as absent
//   values), and a write of an integer over a number moves the stored number by
//   the written change, so a later version's value is not cut to 32 bits.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteStoreOptions {
    /// The longest time opening the store waits, in all, for another process
    /// that holds it busy or locked.
    int busyTimeoutMs = 5000;
    /// The longest time a write waits for another process's write lock before
    /// it stays pending: short, so that no frame waits for the store.
    int writeWaitMs = 5;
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

    std::int32_t GetInt(const std::string& key) const override;
    std::string GetString(const std::string& key) const override { return cache_.GetString(key); }
    bool HasKey(const std::string& key) const override { return cache_.HasKey(key) || foreign_.count(key) != 0; }
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    std::vector<std::pair<std::string, std::string>> Entries() const override;

    void Begin() override { ++depth_; }
    void Commit() override;
    bool Unsaved() const override { return !db_ || !pending_.empty(); }
    /// Writes what is pending (reopening the file when it could not be written
    /// before, reading it when it could not be read); never waits for another
    /// process. True when nothing is pending any more.
    bool Retry() override;
    std::optional<int> Salvaged() const override;
    /// Writes what is pending, waiting up to `waitMs` in all while another process
    /// holds the lock (for the end of a run, which has no frame to keep; the
    /// store does it when it closes). True when nothing is pending any more.
    bool Settle(int waitMs);
    void SetLateReadMerge(std::function<void(const Written& meanwhile)> merge) override { merge_ = std::move(merge); }

    /// Where the damaged file went when this open found one, else "".
    const std::string& DamagedCopy() const { return damagedCopy_; }
    /// Number of written values waiting to reach the file.
    size_t PendingWrites() const { return pending_.size(); }
    /// True while the file exists but has not been read whole (see above).
    bool ReadPending() const { return readPending_; }

    /// A row as the file holds it: a 32-bit integer, a text, or a value this
    /// version cannot hold (a wider integer, a real, a blob).
    struct Blob {
        std::string bytes;
    };
    using Row = std::variant<std::int32_t, std::string, std::int64_t, double, Blob>;
    using Rows = std::map<std::string, Row, std::less<>>;

private:
    SqliteStore(std::string path, Options options);
    bool Adopt(sqlite3* db, std::string* error);
    bool Prepare(std::string* error);
    void Load(Rows rows);
    bool WriteOne(const std::string& key, const Row& row);
    bool FlushPending();
    bool Reopen();
    bool ReadLate();
    void Write(const std::string& key, const Row& row);
    /// Writes what is pending; logs the first failure of a spell (`key` names it).
    void Flush(const std::string& key);

    std::string path_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    /// The values this version holds (32-bit integers and texts).
    MemoryStore cache_;
    /// The rows it cannot hold, kept as the file holds them.
    Rows foreign_;
    std::map<std::string, Row, std::less<>> pending_;
    /// False when the file is damaged and cannot be moved aside: then it is never written.
    bool mayWrite_ = true;
    /// The file exists but has not been read whole: it is not written until it has.
    bool readPending_ = false;
    /// The last write found another process holding the write lock: the next
    /// writes wait for Retry() instead of trying (and waiting) again each.
    bool busy_ = false;
    /// Open Begin calls: writes wait in pending_ until the outermost Commit.
    int depth_ = 0;
    /// The current spell of failed writes has been logged.
    bool warned_ = false;
    std::function<void(const Written& meanwhile)> merge_;
    std::string damagedCopy_;
    int salvaged_ = 0;
};

}  // namespace engine
