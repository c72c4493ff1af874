#pragma once
// An SQLite file-system layer for tests, named "faulty": it passes everything to
// the default layer, except that it can be told to fail every write (as a full
// disk does) or to refuse opening any file for writing (as a read-only or
// unreachable folder does).

namespace test_support {

enum class VfsFault { None, DiskFull, ReadOnly };

/// Registers the layer once; returns its name for SqliteStore::Options::vfs.
const char* FaultyVfsName();
/// The fault from now on (for every file opened through the layer).
void SetVfsFault(VfsFault fault);

}  // namespace test_support
