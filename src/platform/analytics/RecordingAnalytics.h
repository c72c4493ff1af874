#pragma once
// Analytics for tests and tools: keeps every event in memory, in order.

#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"

namespace engine {

class RecordingAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;
        int level = 0;
        bool operator==(const Event&) const = default;
    };

    void CustomEvent(const std::string& name, int level) override { events_.push_back({name, level}); }

    const std::vector<Event>& Events() const { return events_; }
    /// How many events named `name` were recorded.
    int Count(const std::string& name) const;
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

}  // namespace engine
