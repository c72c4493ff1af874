#pragma once
// The game's log: every line goes to standard error and, once a file is opened,
// to the log file in the profile folder. Tests may attach a capture to read the
// lines back.

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Files.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Logger {
public:
    Logger() = default;
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    /// Appends to `path` from now on; returns false (and keeps logging to standard
    /// error) when the file cannot be opened. Once the file holds `maxBytes` it
    /// is kept as "`path`.1" and a new one is started.
    bool OpenFile(const std::string& path, std::size_t maxBytes = kLogFileCap);
    void CloseFile();
    /// Lines below this level are not written to standard error (the file gets all).
    void SetConsoleLevel(LogLevel level) { consoleLevel_ = level; }
    void SetConsoleEnabled(bool enabled) { consoleEnabled_ = enabled; }

    void Write(LogLevel level, std::string_view message);

    /// Receives every line (level and message) until removed; returns an id for RemoveListener.
    int AddListener(std::function<void(LogLevel, const std::string&)> listener);
    void RemoveListener(int id);

private:
    /// Opens `path_` for appending, first moving a full one aside; `mutex_` held.
    bool OpenLocked();

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::size_t maxBytes_ = kLogFileCap;
    std::size_t written_ = 0;  ///< bytes in the file
    LogLevel consoleLevel_ = LogLevel::Info;
    bool consoleEnabled_ = true;
    int nextListener_ = 1;
    std::vector<std::pair<int, std::function<void(LogLevel, const std::string&)>>> listeners_;
};

/// The process's logger.
Logger& GetLogger();

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

/// Records every log line while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    /// Number of lines that contain `fragment`.
    int Count(std::string_view fragment) const;

private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace engine
