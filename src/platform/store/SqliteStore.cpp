#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::string LastError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : LastError(db);
    sqlite3_free(message);
    return false;
}

/// Opens the file and makes sure it holds a usable store table.
sqlite3* OpenFile(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (error) *error = LastError(db);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    if (!Exec(db, "PRAGMA journal_mode=WAL", error) || !Exec(db, "PRAGMA synchronous=NORMAL", error) ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID", error)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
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
    std::string target = path + ".damaged-" + UtcStamp();
    for (int n = 2; fs::exists(target); ++n) target = path + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return "";
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
}

}  // namespace

SqliteStore::SqliteStore(sqlite3* db) : db_(db) {}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error) {
    std::string reason;
    if (sqlite3* db = OpenFile(path, &reason)) {
        std::unique_ptr<SqliteStore> store(new SqliteStore(db));
        if (store->LoadAll(&reason) && store->Prepare(&reason)) return store;
    }
    // The file exists but is no store we can read: keep it for inspection and start anew.
    if (!std::filesystem::exists(path)) {
        if (error) *error = path + ": " + reason;
        return nullptr;
    }
    const std::string damaged = MoveAside(path);
    if (damaged.empty()) {
        if (error) *error = path + ": " + reason + " (and it cannot be moved aside)";
        return nullptr;
    }
    LogWarning("save store " + path + " is damaged (" + reason + "); kept as " + damaged + ", starting a new one");
    std::string fresh;
    sqlite3* db = OpenFile(path, &fresh);
    if (!db) {
        if (error) *error = path + ": " + fresh;
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    if (!store->LoadAll(&fresh) || !store->Prepare(&fresh)) {
        if (error) *error = path + ": " + fresh;
        return nullptr;
    }
    store->damagedCopy_ = damaged;
    return store;
}

bool SqliteStore::Prepare(std::string* error) {
    const char* sql = "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if (sqlite3_prepare_v2(db_, sql, -1, &upsert_, nullptr) == SQLITE_OK) return true;
    if (error) *error = LastError(db_);
    return false;
}

bool SqliteStore::LoadAll(std::string* error) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &query, nullptr) != SQLITE_OK) {
        if (error) *error = LastError(db_);
        return false;
    }
    std::map<std::string, MemoryStore::Value, std::less<>> values;
    int rc = SQLITE_ROW;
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
            // A record no version of the game writes: leave it out, as if never written.
            LogWarning("save store: ignoring the unreadable value of key \"" + key + "\"");
        }
    }
    sqlite3_finalize(query);
    if (rc != SQLITE_DONE) {
        if (error) *error = LastError(db_);
        return false;
    }
    cache_.Load(std::move(values));
    return true;
}

void SqliteStore::Write(const std::string& key, const MemoryStore::Value& value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        LogWarning("save store: could not write key \"" + key + "\": " + LastError(db_));
    }
    sqlite3_reset(upsert_);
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
