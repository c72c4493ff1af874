#pragma once
// The save store's file as another program sees it, for tests that check what
// is on file (its SQLite type included), not what a store holds in memory.

#include <string>

#include <sqlite3.h>

namespace test_support {

/// `key`'s value in the store file at `path`: SQLite's type and quoted value
/// ("integer 2500", "text 'no'"), or "(none)".
inline std::string OnFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value) || ' ' || quote(value) FROM kv WHERE key = ?1", -1, &query, nullptr);
    sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string text = "(none)";
    if (sqlite3_step(query) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return text;
}

/// Runs `sql` on the store file at `path` as another program would; true when it ran.
inline bool RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
    const bool ran = opened && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ran;
}

}  // namespace test_support
