#pragma once
// The store kept in an SQLite file (the profile's store.db). Every write goes to
// the file at once (write-ahead log, synchronous=NORMAL: a committed write
// survives the process being killed). Values are also held in memory, so reads
// never touch the file.
//
// A file that cannot be read as a store is moved aside as
// "<file>.damaged-<UTC time>" with one warning in the log, and a new empty store
// takes its place: a damaged save never stops the game.

#include <memory>
#include <string>

#include "platform/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public KeyValueStore {
public:
    /// Opens or creates the store at `path` (its folder must exist). Null with
    /// `error` set when no store file can be had there at all.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error = nullptr);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t GetInt(const std::string& key) const override { return cache_.GetInt(key); }
    std::string GetString(const std::string& key) const override { return cache_.GetString(key); }
    bool HasKey(const std::string& key) const override { return cache_.HasKey(key); }
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    std::vector<std::pair<std::string, std::string>> Entries() const override { return cache_.Entries(); }

    /// Where the damaged file went when this open found one, else "".
    const std::string& DamagedCopy() const { return damagedCopy_; }

private:
    explicit SqliteStore(sqlite3* db);
    bool Prepare(std::string* error);
    bool LoadAll(std::string* error);
    void Write(const std::string& key, const MemoryStore::Value& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    MemoryStore cache_;
    std::string damagedCopy_;
};

}  // namespace engine
