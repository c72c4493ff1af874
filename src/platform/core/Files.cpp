/*
 * Keeps files bounded in two independent ways, moving a full one aside or loading one only up to a
 * cap, and reports failure by return value.
 */
#include "platform/core/Files.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace engine {

namespace {

// Picks the largest unit that divides evenly: 8388608 gives "8 MiB", while 1536 stays "1536
// bytes".
std::string Size(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

bool Fail(std::string* error, std::string text, std::string& out) {
    out.clear();
    if (error != nullptr) *error = std::move(text);
    return false;
}

}  // namespace

bool RotateWhenFull(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // An unreadable size, as for a missing file, counts as not full; exactly maxBytes counts as
    // full.
    if (ec || size < maxBytes) return false;
    std::filesystem::rename(path, path + ".1", ec);
    return !ec;
}

bool ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string& out, std::string* error) {
    out.clear();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (file == nullptr) return Fail(error, "cannot read '" + path + "'", out);
    char chunk[64 * 1024];
    for (;;) {
        // With a cap of 10, an 11-byte file is refused after 11 bytes; a 10-byte file leaves room
        // for 1 and the next read returns 0.
        const std::size_t room = maxBytes - out.size() + 1;  // one byte past the cap tells a longer file
        const std::size_t n = std::fread(chunk, 1, room < sizeof chunk ? room : sizeof chunk, file.get());
        out.append(chunk, n);
        if (out.size() > maxBytes) return Fail(error, "'" + path + "' is larger than " + Size(maxBytes), out);
        if (n == 0) break;
    }
    // A read of 0 bytes ends the loop at end of file and on an error alike; only ferror tells them
    // apart.
    if (std::ferror(file.get()) != 0) return Fail(error, "cannot read '" + path + "'", out);
    return true;
}

}  // namespace engine
