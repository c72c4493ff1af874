#pragma once
// A fresh, empty folder under the system's temporary folder for one test; removed
// with everything in it when the test ends.

#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace test_support {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "trainsim-test") {
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    static inline std::atomic<int> counter_{0};
    std::filesystem::path path_;
};

}  // namespace test_support
