#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

using Rows = SqliteStore::Rows;
using Row = SqliteStore::Row;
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

/// Reads (key, value) rows of `sql` into `rows` until the end or the first
/// error, each as the file holds it; a row without a value is left out, as if
/// never written.
Outcome ReadRows(sqlite3* db, const char* sql, Rows& rows) {
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc);
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        if (!keyText) continue;
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(query, 0)));
        switch (sqlite3_column_type(query, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(query, 1);
                if (number >= kInt32Min && number <= kInt32Max) {
                    rows[key] = static_cast<std::int32_t>(number);
                } else {
                    rows[key] = static_cast<std::int64_t>(number);
                }
                break;
            }
            case SQLITE_FLOAT: rows[key] = sqlite3_column_double(query, 1); break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
                rows[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(query, 1)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query, 1));
                rows[key] = SqliteStore::Blob{std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(query, 1)))};
                break;
            }
            default: LogWarning("save store: ignoring the empty value of key " + Quoted(key)); break;
        }
    }
    Outcome outcome = rc == SQLITE_DONE ? Outcome{} : Failed(db, rc);
    sqlite3_finalize(query);
    return outcome;
}

/// Milliseconds left until `deadline` (0 once it has passed).
int MsLeft(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

/// Gives the journal files beside a writable store the store's own modes again.
/// SQLite makes them with the modes of the store file, so a store that was read
/// while it was read-only leaves journal files nobody may write, which would keep
/// it read-only once it is writable again. Only files of this process's user
/// are touched, and only their modes.
void MendJournalModes(const std::string& path) {
    struct stat store {};
    if (::stat(path.c_str(), &store) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string journal = path + suffix;
        struct stat file {};
        if (::stat(journal.c_str(), &file) != 0 || file.st_uid != ::geteuid()) continue;
        if (::access(journal.c_str(), W_OK) == 0) continue;
        if (::chmod(journal.c_str(), store.st_mode & 0777) == 0) {
            LogInfo("save store: " + journal + " takes the store's modes again");
        }
    }
}

/// Opens the file read-write (creating it), waits out other processes until
/// `deadline`, checks its integrity when asked and makes sure it holds the store
/// table. A file SQLite could open for reading only counts as read-only.
Outcome OpenReadWrite(const std::string& path, const SqliteStore::Options& options, bool checkIntegrity,
                      SteadyClock::time_point deadline, sqlite3** out) {
    *out = nullptr;
    MendJournalModes(path);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (rc != SQLITE_OK) {
        Outcome outcome = Failed(db, rc);
        sqlite3_close(db);
        return outcome;
    }
    auto fail = [&db](Outcome outcome) {
        sqlite3_close(db);
        return outcome;
    };
    // SQLite opens a file it may not write for reading only, without a word.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(Outcome{SQLITE_READONLY, "the file is read-only"});
    sqlite3_busy_timeout(db, MsLeft(deadline));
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
    std::string tables;
    step = ExecPatiently(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'", deadline, &tables);
    if (!step.Ok()) return fail(step);
    if (tables != "1") {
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
    }
    sqlite3_busy_timeout(db, options.writeWaitMs);
    *out = db;
    return {};
}

/// `path` as an SQLite file URI with the given query.
std::string FileUri(const std::string& path, const char* query) {
    // An absolute path follows an empty authority ("file://" + "/home/..."), so
    // that a path starting with "//" is not read as naming a host.
    std::string uri = !path.empty() && path[0] == '/' ? "file://" : "file:";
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
Outcome ReadWithoutWriting(const std::string& path, const SqliteStore::Options& options,
                           SteadyClock::time_point deadline, Rows& values, bool& complete) {
    complete = false;
    const char* vfs = options.vfs.empty() ? nullptr : options.vfs.c_str();
    Outcome last{SQLITE_CANTOPEN, "cannot be opened"};
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = FileUri(path, query);
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
        Outcome outcome = rc == SQLITE_OK ? Outcome{} : Failed(db, rc);
        if (outcome.Ok()) {
            sqlite3_busy_timeout(db, MsLeft(deadline));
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

/// Whether this process may write the file at `path` (SQLite would open it for
/// reading only otherwise, and leave read-only journal files beside it).
bool MayWriteFile(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

/// A real in SQLite's text form ("12.5", "50000.0").
std::string RealText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    std::string out = text;
    if (out.find_first_of(".eEni") == std::string::npos) out += ".0";
    return out;
}

std::string RowText(const Row& row) {
    if (const auto* number = std::get_if<std::int32_t>(&row)) return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&row)) return *text;
    if (const auto* wide = std::get_if<std::int64_t>(&row)) return std::to_string(*wide);
    if (const auto* real = std::get_if<double>(&row)) return RealText(*real);
    std::string hex = "x'";
    for (const char c : std::get<SqliteStore::Blob>(row).bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        hex += pair;
    }
    return hex + "'";
}

/// `a` + `b` held to the 64-bit limits.
std::int64_t SaturatingAdd64(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

SqliteStore::SqliteStore(std::string path, Options options) : path_(std::move(path)), options_(std::move(options)) {}

SqliteStore::~SqliteStore() {
    // The end of the run has no frame to keep: what is pending may wait for the lock.
    if (Unsaved()) Settle(options_.busyTimeoutMs);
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
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(options.busyTimeoutMs);
    const bool existed = MayExist(path);
    sqlite3* db = nullptr;
    Outcome outcome = existed && !MayWriteFile(path) ? Outcome{SQLITE_READONLY, "the file is read-only"}
                                                     : OpenReadWrite(path, options, existed, deadline, &db);
    if (outcome.Ok()) {
        Rows rows;
        outcome = ReadRows(db, "SELECT key, value FROM kv", rows);
        if (outcome.Ok()) {
            store->Load(std::move(rows));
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
        Rows salvaged;
        bool complete = false;
        ReadWithoutWriting(damaged.empty() ? path : damaged, options, deadline, salvaged, complete);
        store->salvaged_ = static_cast<int>(salvaged.size());
        store->Load(salvaged);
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

    // Busy past the wait, full, read-only or unreachable: keep the file as it is
    // and run on what can be read from it.
    Rows rows;
    bool complete = !existed;
    if (existed) ReadWithoutWriting(path, options, deadline, rows, complete);
    store->Load(std::move(rows));
    store->readPending_ = !complete;
    store->busy_ = Classify(outcome) == Failure::Busy;
    report(outcome.message);
    LogError("save store " + path + " cannot be written (" + outcome.message + "); " +
             (complete ? "running on what it holds, writes will be tried again"
                       : "it could not be read whole; it is read again until it can be, and this run's progress "
                         "is merged into it then"));
    return store;
}

void SqliteStore::Load(Rows rows) {
    std::map<std::string, MemoryStore::Value, std::less<>> held;
    foreign_.clear();
    for (auto& [key, row] : rows) {
        if (auto* number = std::get_if<std::int32_t>(&row)) {
            held.emplace(key, *number);
        } else if (auto* text = std::get_if<std::string>(&row)) {
            held.emplace(key, std::move(*text));
        } else {
            LogInfo("save store: key " + Quoted(key) + " holds " + RowText(row) +
                    ", which this version reads as a 32-bit integer; it is kept as it is");
            foreign_.emplace(key, std::move(row));
        }
    }
    cache_.Load(std::move(held));
}

bool SqliteStore::Adopt(sqlite3* db, std::string* error) {
    db_ = db;
    if (Prepare(error)) return true;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

bool SqliteStore::Prepare(std::string* error) {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    const char* sql = "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if (sqlite3_prepare_v2(db_, sql, -1, &upsert_, nullptr) == SQLITE_OK) return true;
    if (error) *error = sqlite3_errmsg(db_);
    return false;
}

std::int32_t SqliteStore::GetInt(const std::string& key) const {
    const auto it = foreign_.find(key);
    if (it == foreign_.end()) return cache_.GetInt(key);
    if (const auto* wide = std::get_if<std::int64_t>(&it->second)) return SaturateToInt32(*wide);
    if (const auto* real = std::get_if<double>(&it->second)) return SaturatingToInt32(*real);
    return 0;
}

std::vector<std::pair<std::string, std::string>> SqliteStore::Entries() const {
    if (foreign_.empty()) return cache_.Entries();
    std::map<std::string, std::string> all;
    for (auto& [key, text] : cache_.Entries()) all.emplace(std::move(key), std::move(text));
    for (const auto& [key, row] : foreign_) all[key] = RowText(row);
    return {all.begin(), all.end()};
}

bool SqliteStore::WriteOne(const std::string& key, const Row& row) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* number = std::get_if<std::int32_t>(&row)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else if (const auto* text = std::get_if<std::string>(&row)) {
        sqlite3_bind_text(upsert_, 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else if (const auto* wide = std::get_if<std::int64_t>(&row)) {
        sqlite3_bind_int64(upsert_, 2, *wide);
    } else if (const auto* real = std::get_if<double>(&row)) {
        sqlite3_bind_double(upsert_, 2, *real);
    } else {
        const std::string& bytes = std::get<Blob>(row).bytes;
        sqlite3_bind_blob(upsert_, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return done;
}

bool SqliteStore::Reopen() {
    const bool exists = MayExist(path_);
    if (exists && !MayWriteFile(path_)) return false;
    sqlite3* db = nullptr;
    const Outcome outcome = OpenReadWrite(path_, options_, exists, SteadyClock::now(), &db);
    std::string reason;
    if (!outcome.Ok()) {
        busy_ = Classify(outcome) == Failure::Busy;
        return false;
    }
    if (!Adopt(db, &reason)) return false;
    if (damagedCopy_.empty()) LogInfo("save store " + path_ + " can be written again");
    return true;
}

bool SqliteStore::ReadLate() {
    sqlite3* db = nullptr;
    Outcome outcome = MayWriteFile(path_) ? OpenReadWrite(path_, options_, true, SteadyClock::now(), &db)
                                          : Outcome{SQLITE_READONLY, "the file is read-only"};
    Rows rows;
    if (outcome.Ok()) outcome = ReadRows(db, "SELECT key, value FROM kv", rows);
    std::string reason;
    if (!outcome.Ok() || !Adopt(db, &reason)) {
        if (!outcome.Ok()) sqlite3_close(db);
        busy_ = Classify(outcome) == Failure::Busy;
        return false;
    }
    // What this run wrote so far, then what the file holds, then the two together.
    Rows played = std::move(pending_);
    pending_.clear();
    Written meanwhile;
    for (const auto& [key, row] : played) {
        if (const auto* number = std::get_if<std::int32_t>(&row)) meanwhile.emplace(key, *number);
        if (const auto* text = std::get_if<std::string>(&row)) meanwhile.emplace(key, *text);
    }
    const size_t onFile = rows.size();
    Load(std::move(rows));
    readPending_ = false;
    LogInfo("save store " + path_ + " could be read at last (" + std::to_string(onFile) + " values); " +
            std::to_string(played.size()) + " values this run wrote meanwhile are merged into it");
    Begin();
    if (merge_) merge_(meanwhile);
    // What the merge left alone keeps the save's value; only keys the save lacks take the run's.
    for (const auto& [key, row] : played) {
        if (pending_.count(key) != 0 || HasKey(key)) continue;
        if (const auto* number = std::get_if<std::int32_t>(&row)) {
            SetInt(key, *number);
        } else if (const auto* text = std::get_if<std::string>(&row)) {
            SetString(key, *text);
        } else {
            Write(key, row);
        }
    }
    Commit();
    return true;
}

bool SqliteStore::FlushPending() {
    if (!mayWrite_) return false;
    if (readPending_) return ReadLate() && pending_.empty();
    if (!db_ && !Reopen()) return false;
    if (pending_.empty()) return true;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bool written = rc == SQLITE_OK;
    for (auto it = pending_.begin(); written && it != pending_.end(); ++it) {
        written = WriteOne(it->first, it->second);
        if (!written) rc = sqlite3_errcode(db_);
    }
    if (written) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        written = rc == SQLITE_OK;
    }
    if (!written && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (written) {
        pending_.clear();
        warned_ = false;
        busy_ = false;
        return true;
    }
    busy_ = IsBusy(rc);
    if ((rc & 0xff) == SQLITE_READONLY) {
        // The file went read-only under the open store: open it again once it is writable.
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return false;
}

void SqliteStore::Write(const std::string& key, const Row& row) {
    pending_[key] = row;
    if (depth_ == 0) Flush(key);
}

void SqliteStore::Flush(const std::string& key) {
    // While another process holds the write lock, writes wait for the next Retry.
    if (busy_) return;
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

bool SqliteStore::Settle(int waitMs) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
    while (!Retry() && busy_ && SteadyClock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !Unsaved();
}

bool SqliteStore::Retry() {
    const bool wasUnsaved = Unsaved();
    busy_ = false;
    FlushPending();
    if (wasUnsaved && !Unsaved()) LogInfo("save store: every pending value is now saved");
    return !Unsaved();
}

void SqliteStore::SetInt(const std::string& key, std::int32_t value) {
    const auto it = foreign_.find(key);
    if (it == foreign_.end()) {
        cache_.SetInt(key, value);
        Write(key, value);
        return;
    }
    // A number this version cannot hold moves by the change written, so that
    // what a later version stored beyond the 32 bits is not lost.
    Row row = value;
    if (const auto* wide = std::get_if<std::int64_t>(&it->second)) {
        const std::int64_t moved = SaturatingAdd64(*wide, static_cast<std::int64_t>(value) - SaturateToInt32(*wide));
        if (moved < kInt32Min || moved > kInt32Max) {
            row = moved;
        } else {
            row = static_cast<std::int32_t>(moved);
        }
    } else if (const auto* real = std::get_if<double>(&it->second)) {
        row = *real + (static_cast<double>(value) - static_cast<double>(SaturatingToInt32(*real)));
    }
    if (const auto* number = std::get_if<std::int32_t>(&row)) {
        foreign_.erase(it);
        cache_.SetInt(key, *number);
    } else {
        it->second = row;
    }
    Write(key, row);
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    foreign_.erase(key);
    cache_.SetString(key, value);
    Write(key, value);
}

}  // namespace engine
