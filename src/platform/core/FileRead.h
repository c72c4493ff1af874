#pragma once
// Reading a whole file with a cap on its size, for every file the game reads
// whole (settings, scripts, CA files, assets, pictures, fonts). A file that
// never ends (/dev/zero, a pipe that keeps writing) or one far larger than any
// the game uses is refused after reading one byte past the cap, never read into
// memory whole.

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

/// Reads all of `path` into `out` when it holds at most `maxBytes`. False when it
/// cannot be opened or read, or is longer; then `error` (when given) says which,
/// naming the file, and `out` is left empty.
bool ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string& out, std::string* error = nullptr);

}  // namespace engine
