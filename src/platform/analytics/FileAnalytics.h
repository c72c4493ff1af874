#pragma once
// Analytics into a local log: every event is appended to the file as one JSON
// line {"name": ..., "time": ..., "level": ...}, where time is the local date and
// time in ISO-8601 form. The file is opened for each event and closed again, so
// the log holds every event written before the process ended, however it ended.
// Once the file holds `maxBytes` it is kept as "<path>.1" and a new one begins.
// A file that cannot be written is logged once and the events are dropped.

#include <functional>
#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/core/Files.h"

namespace engine {

class FileAnalytics final : public Analytics {
public:
    /// Gives the time text of an event as it is recorded.
    using TimeSource = std::function<std::string()>;

    /// Events go to `path`; `now` gives their time (the device clock in the app).
    FileAnalytics(std::string path, TimeSource now, std::size_t maxBytes = kLogFileCap);

    void CustomEvent(const std::string& name, int level) override;

    const std::string& Path() const { return path_; }

    /// The log line of one event (no newline).
    static std::string EventLine(const std::string& name, const std::string& time, int level);

private:
    std::string path_;
    TimeSource now_;
    std::size_t maxBytes_;
    bool warned_ = false;
};

}  // namespace engine
