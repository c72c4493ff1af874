/*
 * Sends log lines to standard error, an optional size-limited file and registered listeners. The
 * free functions share one logger, whose Write prints under the mutex and calls the listeners
 * after releasing it. The write that brings the file to its limit also closes it and opens the
 * path again. LogCapture is itself a listener, collecting lines from its construction to its
 * destruction.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

Logger::~Logger() { CloseFile(); }

bool Logger::OpenFile(const std::string& path, std::size_t maxBytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    path_ = path;
    maxBytes_ = maxBytes;
    return OpenLocked();
}

bool Logger::OpenLocked() {
    RotateWhenFull(path_, maxBytes_);
    // Assigned before the check, so a failed open leaves file_ null and Write skips the file.
    file_ = std::fopen(path_.c_str(), "a");
    if (file_ == nullptr) return false;
    // Seeking to the end makes ftell give the existing length, so a reopened log counts on from
    // its old size, not from zero.
    std::fseek(file_, 0, SEEK_END);
    const long at = std::ftell(file_);
    written_ = at > 0 ? static_cast<std::size_t>(at) : 0;
    return true;
}

void Logger::CloseFile() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
}

void Logger::Write(LogLevel level, std::string_view message) {
    std::vector<std::function<void(LogLevel, const std::string&)>> listeners;
    const std::string text(message);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (consoleEnabled_ && level >= consoleLevel_) {
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
        }
        if (file_ != nullptr) {
            const int n = std::fprintf(file_, "[%s] %s\n", LevelName(level), text.c_str());
            std::fflush(file_);
            written_ += n > 0 ? static_cast<std::size_t>(n) : 0;
            if (written_ >= maxBytes_) {
                // The full file is closed before OpenLocked renames it; the mutex is already held
                // here, and OpenFile would lock it again.
                std::fclose(file_);
                OpenLocked();
            }
        }
        // Copied so the calls below run without the lock: a listener that logs or removes itself
        // would otherwise lock the non-recursive mutex twice.
        for (const auto& [id, fn] : listeners_) listeners.push_back(fn);
    }
    for (const auto& fn : listeners) fn(level, text);
}

int Logger::AddListener(std::function<void(LogLevel, const std::string&)> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Logger::RemoveListener(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& p) { return p.first == id; }),
        listeners_.end());
}

Logger& GetLogger() {
    static Logger logger;
    return logger;
}

void LogInfo(std::string_view message) { GetLogger().Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { GetLogger().Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { GetLogger().Write(LogLevel::Error, message); }

LogCapture::LogCapture() {
    // The callback holds this, so the destructor has to remove it before lines_ is gone.
    id_ = GetLogger().AddListener([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { GetLogger().RemoveListener(id_); }

int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
