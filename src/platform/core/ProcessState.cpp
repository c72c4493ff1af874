#include "platform/core/ProcessState.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

/// Built on first use, so registrations from any translation unit's static
/// initialisation find it ready.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

ProcessReset::ProcessReset(std::function<void()> reset) {
    if (reset) Resets().push_back(std::move(reset));
}

void ResetProcessState() {
    for (const std::function<void()>& reset : Resets()) reset();
}

}  // namespace engine
