/*
 * Counts by exact name, whatever the level; a name never recorded gives zero.
 */
#include "platform/analytics/RecordingAnalytics.h"

#include <algorithm>

namespace engine {

int RecordingAnalytics::Count(const std::string& name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.name == name; }));
}

}  // namespace engine
