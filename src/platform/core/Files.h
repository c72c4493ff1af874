#pragma once
// Files with a bound on their size. Reading: every file the game reads whole
// (settings, scripts, CA files, assets, pictures, fonts) has a cap, and a file
// that never ends (/dev/zero, a pipe that keeps writing) or one far larger than
// any the game uses is refused after reading one byte past it, never read into
// memory whole. Writing: the logs of the profile folder start afresh at a size,
// the full one kept beside them as "<name>.1", so a profile never holds more
// than twice that.

#include <cstddef>
#include <string>

namespace engine {

/// Caps of the files the game reads, bytes.
struct FileCaps {
    static constexpr std::size_t kSettings = 1024 * 1024;      ///< --settings
    static constexpr std::size_t kScript = 4 * 1024 * 1024;    ///< --script
    static constexpr std::size_t kCaFile = 4 * 1024 * 1024;    ///< tls_ca_file, and the system's bundle
    static constexpr std::size_t kAsset = 8 * 1024 * 1024;     ///< a text resource (level data, the local configuration)
    static constexpr std::size_t kPicture = 16 * 1024 * 1024;  ///< a picture file
    static constexpr std::size_t kFont = 32 * 1024 * 1024;     ///< a font file
};

/// Size at which a log of the profile folder (game.log, analytics.jsonl) starts afresh, bytes.
constexpr std::size_t kLogFileCap = 2 * 1024 * 1024;

/// Moves `path` to "`path`.1" (over an older one) when it holds `maxBytes` or
/// more; true when it did. A missing file is left alone.
bool RotateWhenFull(const std::string& path, std::size_t maxBytes);

/// Reads all of `path` into `out` when it holds at most `maxBytes`. False when it
/// cannot be opened or read, or is longer; then `error` (when given) says which,
/// naming the file, and `out` is left empty.
bool ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string& out, std::string* error = nullptr);

}  // namespace engine
