#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>

#include "platform/core/Log.h"

namespace engine {
namespace {

using Values = std::map<std::string, MemoryStore::Value, std::less<>>;
using SteadyClock = std::chrono::steady_clock;

/// What a step against the file came to: SQLite's result code and its words.
struct Outcome {
    int rc = SQLITE_OK;
    std::string message;
    bool Ok() const { return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW; }
};

enum class Failure { None, Busy, Damaged, Unwritable };

Failure Classify(const Outcome& outcome) {
    if (outcome.Ok()) return Failure::None;
    switch (outcome.rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Failure::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Failure::Busy;
        default: return Failure::Unwritable;
    }
}

Outcome Failed(sqlite3* db, int rc) {
    return Outcome{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

/// A key as log lines quote it: at most its first 80 characters.
std::string Quoted(const std::string& key) {
    return "\"" + (key.size() <= 80 ? key : key.substr(0, 80) + "...") + "\"";
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

/// Runs `sql`, trying again while another connection holds the store busy (some
/// of SQLite's busy answers do not wait by themselves), until `deadline`. The
/// first column of the first row lands in `firstValue` when given.
Outcome ExecPatiently(sqlite3* db, const char* sql, SteadyClock::time_point deadline, std::string* firstValue = nullptr) {
    while (true) {
        char* message = nullptr;
        auto collect = [](void* out, int columns, char** values, char**) -> int {
            auto* text = static_cast<std::string*>(out);
            if (text && text->empty() && columns > 0 && values[0]) *text = values[0];
            return 0;
        };
        if (firstValue) firstValue->clear();
        const int rc = sqlite3_exec(db, sql, collect, firstValue, &message);
        Outcome outcome{rc, message ? message : (rc == SQLITE_OK ? "" : sqlite3_errmsg(db))};
        sqlite3_free(message);
        if (!IsBusy(rc) || SteadyClock::now() >= deadline) return outcome;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// Reads (key, value) rows of `sql` into `values` until the end or the first
/// error; a row no version of the game writes is left out, as if never written.
Outcome ReadRows(sqlite3* db, const char* sql, Values& values) {
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc);
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        if (!keyText) continue;
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(query, 0)));
        const int type = sqlite3_column_type(query, 1);
        const sqlite3_int64 number = type == SQLITE_INTEGER ? sqlite3_column_int64(query, 1) : 0;
        if (type == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            values[key] = static_cast<std::int32_t>(number);
        } else if (type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
            values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(query, 1)));
        } else {
            LogWarning("save store: ignoring the unreadable value of key " + Quoted(key));
        }
    }
    Outcome outcome = rc == SQLITE_DONE ? Outcome{} : Failed(db, rc);
    sqlite3_finalize(query);
    return outcome;
}

/// Opens the file read-write (creating it), waits out other processes, checks
/// its integrity when asked and makes sure it holds the store table.
Outcome OpenReadWrite(const std::string& path, const SqliteStore::Options& options, bool checkIntegrity,
                      sqlite3** out) {
    *out = nullptr;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(options.busyTimeoutMs);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (rc != SQLITE_OK) {
        Outcome outcome = Failed(db, rc);
        sqlite3_close(db);
        return outcome;
    }
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    auto fail = [&db](Outcome outcome) {
        sqlite3_close(db);
        return outcome;
    };
    Outcome step = ExecPatiently(db, "PRAGMA journal_mode=WAL", deadline);
    if (!step.Ok()) return fail(step);
    step = ExecPatiently(db, options.durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", deadline);
    if (!step.Ok()) return fail(step);
    if (checkIntegrity) {
        std::string verdict;
        step = ExecPatiently(db, "PRAGMA quick_check", deadline, &verdict);
        if (!step.Ok()) return fail(step);
        if (verdict != "ok") return fail(Outcome{SQLITE_CORRUPT, "integrity check: " + verdict});
    }
    // Two processes may create the store at the same moment: the write lock is
    // taken first (waiting for the other), so only one of them creates the table.
    step = ExecPatiently(db, "BEGIN IMMEDIATE", deadline);
    if (!step.Ok()) return fail(step);
    step = ExecPatiently(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID", deadline);
    if (step.Ok()) step = ExecPatiently(db, "COMMIT", deadline);
    if (!step.Ok()) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(step);
    }
    *out = db;
    return {};
}

/// `path` as an SQLite file URI with the given query.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

/// Reads every row that can be read from the file without writing to it.
/// `complete` tells whether the whole store was read (false when only the main
/// file could be read, without its write-ahead log, or the reading stopped at
/// damage). Rows after damage are sought by reading from the other end too.
Outcome ReadWithoutWriting(const std::string& path, const SqliteStore::Options& options, Values& values,
                           bool& complete) {
    complete = false;
    const char* vfs = options.vfs.empty() ? nullptr : options.vfs.c_str();
    Outcome last{SQLITE_CANTOPEN, "cannot be opened"};
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = FileUri(path, query);
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
        Outcome outcome = rc == SQLITE_OK ? Outcome{} : Failed(db, rc);
        if (outcome.Ok()) {
            sqlite3_busy_timeout(db, options.busyTimeoutMs);
            // Lets a file shorter than its header says be read up to where it ends.
            sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
            outcome = ReadRows(db, "SELECT key, value FROM kv ORDER BY key", values);
            if (Classify(outcome) == Failure::Damaged) {
                const size_t before = values.size();
                const Outcome backward = ReadRows(db, "SELECT key, value FROM kv ORDER BY key DESC", values);
                LogInfo("save store: the reading stopped at damage (" + outcome.message + "); " +
                        std::to_string(before) + " values read from the start, " +
                        std::to_string(values.size() - before) + " more from the end" +
                        (backward.Ok() ? "" : " (" + backward.message + ")"));
            }
        }
        sqlite3_close(db);
        const bool plain = std::string(query) == "mode=ro";
        if (outcome.Ok()) {
            // Read without its write-ahead log, the file is whole only when it has none.
            std::error_code ec;
            const bool noLog = !std::filesystem::exists(path + "-wal", ec) || std::filesystem::file_size(path + "-wal", ec) == 0;
            complete = plain || noLog;
            return outcome;
        }
        // Damage ends the reading; so does another process holding the file
        // locked, whose half-done changes an unlocked reading could meet.
        if (Classify(outcome) == Failure::Damaged || Classify(outcome) == Failure::Busy) return outcome;
        last = outcome;
    }
    return last;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

/// Moves the store file and its journal files aside; returns the new name of the store file.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target = path + ".damaged-" + UtcStamp();
    for (int n = 2; fs::exists(target, ec); ++n) target = path + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return "";
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
}

/// Whether something is at `path`; an answer that cannot be had counts as yes.
bool MayExist(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec) return ec != std::errc::no_such_file_or_directory;
    return status.type() != std::filesystem::file_type::not_found;
}

}  // namespace

SqliteStore::SqliteStore(std::string path, Options options) : path_(std::move(path)), options_(std::move(options)) {}

SqliteStore::~SqliteStore() {
    if (!pending_.empty()) {
        LogError("save store " + path_ + ": " + std::to_string(pending_.size()) + " written values never reached the file");
    }
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error, const Options& options) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, options));
    auto report = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
    };
    const bool existed = MayExist(path);
    sqlite3* db = nullptr;
    Outcome outcome = OpenReadWrite(path, options, existed, &db);
    if (outcome.Ok()) {
        Values values;
        outcome = ReadRows(db, "SELECT key, value FROM kv", values);
        if (outcome.Ok()) {
            store->cache_.Load(std::move(values));
            std::string reason;
            if (store->Adopt(db, &reason)) return store;
            outcome = Outcome{SQLITE_ERROR, reason};
        } else {
            sqlite3_close(db);
        }
    }

    if (Classify(outcome) == Failure::Damaged) {
        // Damage: set the file aside, start a new store and bring over what survives.
        const std::string damaged = MoveAside(path);
        Values salvaged;
        bool complete = false;
        ReadWithoutWriting(damaged.empty() ? path : damaged, options, salvaged, complete);
        store->salvaged_ = static_cast<int>(salvaged.size());
        store->cache_.Load(salvaged);
        if (damaged.empty()) {
            // It cannot be moved: run on what it held and leave it as it is.
            store->mayWrite_ = false;
            report(outcome.message + " (and it cannot be moved aside; progress is not saved)");
            LogError("save store " + path + " is damaged (" + outcome.message + ") and cannot be moved aside; " +
                     std::to_string(salvaged.size()) + " values read, progress will not be saved");
            return store;
        }
        store->damagedCopy_ = damaged;
        store->pending_ = std::move(salvaged);
        LogWarning("save store " + path + " is damaged (" + outcome.message + "); kept as " + damaged + ", " +
                   std::to_string(store->salvaged_) + " values salvaged into a new store");
        report(outcome.message);
        store->Retry();
        return store;
    }

    // Busy past the timeout, full, read-only or unreachable: keep the file as it
    // is and run on what can be read from it.
    Values values;
    bool complete = false;
    const Outcome read = existed ? ReadWithoutWriting(path, options, values, complete) : Outcome{};
    if (!existed) complete = true;
    store->cache_.Load(std::move(values));
    store->mayWrite_ = complete;
    report(outcome.message);
    LogError("save store " + path + " cannot be written (" + outcome.message + "); " +
             (complete ? "running on what it holds, writes will be tried again"
                       : "its progress could not be read and it is left untouched; this run's progress will not be saved"));
    return store;
}

bool SqliteStore::Adopt(sqlite3* db, std::string* error) {
    db_ = db;
    if (Prepare(error)) return true;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

bool SqliteStore::Prepare(std::string* error) {
    const char* sql = "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if (sqlite3_prepare_v2(db_, sql, -1, &upsert_, nullptr) == SQLITE_OK) return true;
    if (error) *error = sqlite3_errmsg(db_);
    return false;
}

bool SqliteStore::WriteOne(const std::string& key, const MemoryStore::Value& value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return done;
}

bool SqliteStore::FlushPending() {
    if (!db_) {
        if (!mayWrite_) return false;
        sqlite3* db = nullptr;
        const Outcome outcome = OpenReadWrite(path_, options_, MayExist(path_), &db);
        std::string reason;
        if (!outcome.Ok() || !Adopt(db, &reason)) return false;
        if (damagedCopy_.empty()) LogInfo("save store " + path_ + " can be written again");
    }
    if (pending_.empty()) return true;
    const bool batch = pending_.size() > 1;
    if (batch && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool written = true;
    for (const auto& [key, value] : pending_) {
        if (!(written = WriteOne(key, value))) break;
    }
    if (batch) {
        if (written) written = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!written) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (written) {
        pending_.clear();
        warned_ = false;
    }
    return written;
}

void SqliteStore::Write(const std::string& key, const MemoryStore::Value& value) {
    pending_[key] = value;
    if (depth_ == 0) Flush(key);
}

void SqliteStore::Flush(const std::string& key) {
    if (FlushPending()) return;
    if (!warned_) {
        warned_ = true;
        LogWarning("save store: could not write key " + Quoted(key) + (db_ ? ": " + std::string(sqlite3_errmsg(db_)) : "") +
                   "; it is kept and written again later");
    }
}

void SqliteStore::Commit() {
    if (depth_ == 0) {
        LogWarning("save store: Commit without Begin");
        return;
    }
    if (--depth_ > 0 || pending_.empty()) return;
    Flush(pending_.begin()->first);
}

std::optional<int> SqliteStore::Salvaged() const {
    if (damagedCopy_.empty()) return std::nullopt;
    return salvaged_;
}

bool SqliteStore::Retry() {
    const bool wasPending = !pending_.empty();
    FlushPending();
    if (wasPending && !Unsaved()) LogInfo("save store: every pending value is now saved");
    return !Unsaved();
}

void SqliteStore::SetInt(const std::string& key, std::int32_t value) {
    cache_.SetInt(key, value);
    Write(key, value);
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    cache_.SetString(key, value);
    Write(key, value);
}

}  // namespace engine
