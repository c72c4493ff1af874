#pragma once
// Figures that a scene adds to the run's report: printed after the --stats line
// as name=value, one a line, in the order they were first set.

#include <string>
#include <utility>
#include <vector>

namespace engine {

class RunReport {
public:
    void Set(const std::string& name, std::string value) {
        for (auto& [n, v] : entries_) {
            if (n == name) {
                v = std::move(value);
                return;
            }
        }
        entries_.emplace_back(name, std::move(value));
    }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace engine
