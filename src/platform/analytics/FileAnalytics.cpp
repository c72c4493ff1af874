/*
 * Turns each event into one line of JSON and appends it to the log, rotating the file first when
 * it is full.
 */
#include "platform/analytics/FileAnalytics.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine {

FileAnalytics::FileAnalytics(std::string path, TimeSource now, std::size_t maxBytes)
    : path_(std::move(path)), now_(std::move(now)), maxBytes_(maxBytes) {}

std::string FileAnalytics::EventLine(const std::string& name, const std::string& time, int level) {
    // The ordered form keeps the keys as inserted; plain json would sort them by name.
    nlohmann::ordered_json line;
    line["name"] = name;
    line["time"] = time;
    line["level"] = level;
    // Names come from game code, but a stray byte must not break the log's lines.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalytics::CustomEvent(const std::string& name, int level) {
    // Without a time source the time is an empty string.
    const std::string line = EventLine(name, now_ ? now_() : std::string(), level);
    RotateWhenFull(path_, maxBytes_);
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    // Only the warning is limited to one; later events still try the file again.
    if (!out && !warned_) {
        warned_ = true;
        LogWarning("analytics: cannot write " + path_ + "; events are dropped");
    }
}

}  // namespace engine
