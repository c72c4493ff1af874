#pragma once
// Another process holding the save store's write lock, for tests of a store
// that must not wait for it (or must wait only so long).

#include <chrono>
#include <string>
#include <thread>

#include <sqlite3.h>
#include <unistd.h>

namespace test_support {

/// Starts a process that opens the store at `path`, takes its write lock, runs
/// `whileHeld` inside that transaction and holds the lock for `seconds` before
/// committing; returns its pid once the lock is held (-1 when it could not be
/// taken). `legacy` turns the file to the old rollback-journal mode first, where
/// a held lock keeps out readers too.
inline pid_t HoldLocked(const std::string& path, double seconds, bool legacy,
                        const char* whileHeld = "INSERT OR REPLACE INTO kv VALUES('TotalCoins', 2600)") {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        if (legacy) {
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID", nullptr,
                         nullptr, nullptr);
        }
        int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, whileHeld, nullptr, nullptr, nullptr);
        const char status = rc == SQLITE_OK ? 'y' : 'n';
        (void)!::write(ready[1], &status, 1);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ::_exit(0);
    }
    ::close(ready[1]);
    char status = 'n';
    if (::read(ready[0], &status, 1) != 1) status = 'n';
    ::close(ready[0]);
    return status == 'y' ? pid : -1;
}

}  // namespace test_support
