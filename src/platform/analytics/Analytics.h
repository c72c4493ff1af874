#pragma once
// The analytics service: named custom events, each with the time it happened and
// the level it belongs to. The app installs a FileAnalytics that appends to the
// profile's analytics log; tests install a RecordingAnalytics and read the events
// back. Where no analytics service is registered (no profile), Of() gives a null
// form that drops every event.

#include <string>

namespace engine {

class Engine;

class Analytics {
public:
    virtual ~Analytics() = default;

    /// Records the custom event `name` (for example "2dlevel3") of level `level`
    /// (0 when it belongs to none). Call from the main loop; never blocks for long.
    virtual void CustomEvent(const std::string& name, int level) = 0;

    /// The engine's analytics service, or a null form that drops events.
    static Analytics& Of(Engine& engine);
};

/// Drops every event.
class NullAnalytics final : public Analytics {
public:
    void CustomEvent(const std::string& /*name*/, int /*level*/) override {}
};

}  // namespace engine
