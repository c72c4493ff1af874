#pragma once
// An SQLite file-system layer for tests, named "faulty": it passes everything to
// the default layer, except that it can be told to fail every write (as a full
// disk does) or to refuse opening any file for writing (as a read-only or
// unreachable folder does), and it can count the writes to files and kill the
// process at a chosen one (a crash at exactly that point, the same every run).

namespace test_support {

enum class VfsFault { None, DiskFull, ReadOnly };

/// Registers the layer once; returns its name for SqliteStore::Options::vfs.
const char* FaultyVfsName();
/// The fault from now on (for every file opened through the layer).
void SetVfsFault(VfsFault fault);

/// Makes the layer the default one of the process (what a store opened without
/// naming a layer uses).
void MakeFaultyVfsDefault();

/// Starts counting writes from 0. With `killAt` > 0 the process is killed
/// (SIGKILL) at the killAt-th write from now, before it reaches the file, or with
/// `torn` after only the first half of its bytes did.
void CountWrites(long killAt = 0, bool torn = false);
/// Writes counted since CountWrites; 0 when it was never called.
long WritesCounted();

}  // namespace test_support
