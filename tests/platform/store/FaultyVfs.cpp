/*
 * Wraps SQLite's default file layer so that tests can make writes fail or kill the process at a
 * chosen write. FaultyVfsName copies the default layer, swaps in its own Open and registers the
 * copy; Open gives each file the kMethods table, whose functions pass calls on to the real file.
 * The fault and the write counter are shared by the whole process and looked at on each write, so
 * a change also reaches files that are already open.
 */
#include "platform/store/FaultyVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace test_support {
namespace {

std::atomic<VfsFault> gFault{VfsFault::None};
std::atomic<bool> gCounting{false};
std::atomic<long> gWrites{0};
long gKillAt = 0;
bool gTorn = false;
sqlite3_vfs gVfs;
sqlite3_vfs* gReal = nullptr;

/// A file of the layer: the default layer's file follows it in the same block.
struct FaultyFile {
    // Has to stay the first member: SQLite hands back a pointer to it, which Real casts to the
    // whole struct.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), buf, n, at); }
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // Counting comes before the faults, so a write refused below is counted too. The count is at
    // least 1 when compared, so a gKillAt of 0 never matches. A torn write of 4096 bytes puts 2048
    // in the file before the process dies.
    if (gCounting && ++gWrites == gKillAt) {
        if (gTorn && n > 1) Real(f)->pMethods->xWrite(Real(f), buf, n / 2, at);
        ::kill(::getpid(), SIGKILL);
    }
    if (gFault == VfsFault::DiskFull) return SQLITE_FULL;
    if (gFault == VfsFault::ReadOnly) return SQLITE_READONLY;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (gFault != VfsFault::None) return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// The entries are matched by position and must keep the order of sqlite3_io_methods. Version 3
// tells SQLite that the shared-memory and fetch entries are present.
const sqlite3_io_methods kMethods = {3,        Close,       Read,        Write,     Truncate,
                                     Sync,     FileSize,    Lock,        Unlock,    CheckReservedLock,
                                     FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                     ShmBarrier, ShmUnmap,  Fetch,       Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // Stays null until the real open succeeds, because SQLite calls xClose on a file whose methods
    // are set even when the open failed.
    faulty->base.pMethods = nullptr;
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    if (gFault == VfsFault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        // As on a read-only file system: an existing file opens for reading only,
        // a new one cannot be made.
        int exists = 0;
        if (name && gReal->xAccess(gReal, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && !exists) {
            return SQLITE_CANTOPEN;
        }
        // Also drops the create flag, which SQLite allows only together with read-write.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = gReal->xOpen(gReal, name, faulty->real, flags, outFlags);
    if (rc == SQLITE_OK) faulty->base.pMethods = &kMethods;
    return rc;
}

}  // namespace

const char* FaultyVfsName() {
    static const bool registered = [] {
        gReal = sqlite3_vfs_find(nullptr);
        gVfs = *gReal;
        gVfs.zName = "faulty";
        // SQLite allocates this many bytes per file, which makes room for the real file that Open
        // places right behind the wrapper.
        gVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + gReal->szOsFile;
        gVfs.xOpen = Open;
        gVfs.pNext = nullptr;
        return sqlite3_vfs_register(&gVfs, 0) == SQLITE_OK;
    }();
    return registered ? "faulty" : "";
}

void SetVfsFault(VfsFault fault) { gFault = fault; }

void MakeFaultyVfsDefault() {
    // Fills gVfs and finds the real default first; registering the layer as default before that
    // would make it wrap itself.
    FaultyVfsName();
    sqlite3_vfs_register(&gVfs, 1);
}

void CountWrites(long killAt, bool torn) {
    // gKillAt and gTorn are plain variables that Write reads, so they are set before counting
    // starts; call this while no other thread is writing through the layer.
    gKillAt = killAt;
    gTorn = torn;
    gWrites = 0;
    gCounting = true;
}

long WritesCounted() { return gWrites; }

}  // namespace test_support
