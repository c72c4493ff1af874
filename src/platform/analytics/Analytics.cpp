/*
 * Looks the service up at each call; without one, callers share a single static fallback.
 */
#include "platform/analytics/Analytics.h"

#include "platform/core/Engine.h"

namespace engine {

Analytics& Analytics::Of(Engine& engine) {
    static NullAnalytics none;
    Analytics* service = engine.GetServices().Get<Analytics>();
    return service != nullptr ? *service : none;
}

}  // namespace engine
