/*
 * Press starts a timer, Update advances it and writes rest_ times Factor to the local scale, and
 * Finish puts rest_ back once the time is up or the component is disabled. A negative t_ means
 * idle.
 */
#include "platform/ui/PressBounce.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

float PressBounce::Factor(float depth, double k) {
    if (k <= 0.0 || k >= 1.0) return 1.0f;
    // Up quickly, down slowly: the swell peaks a third of the way through.
    const double phase = k < 1.0 / 3.0 ? 1.5 * k : 0.5 + 0.75 * (k - 1.0 / 3.0);
    return static_cast<float>(1.0 + depth * std::sin(kPi * phase));
}

void PressBounce::Press() {
    // Mid-bounce the current scale is already swollen, so reading it again would let repeated
    // presses enlarge the control for good.
    if (!Bouncing()) rest_ = GetTransform().LocalScale();
    t_ = 0.0;
}

void PressBounce::Update() {
    if (!Bouncing()) return;
    t_ += GetEngine().Clock().UnscaledDeltaTime();
    if (t_ >= kSeconds) {
        Finish();
        return;
    }
    GetTransform().SetLocalScale(rest_ * Factor(depth, t_ / kSeconds));
}

void PressBounce::OnDisable() {
    if (Bouncing()) Finish();
}

void PressBounce::Finish() {
    t_ = -1.0;
    GetTransform().SetLocalScale(rest_);
}

}  // namespace engine
