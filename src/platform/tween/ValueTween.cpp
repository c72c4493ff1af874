/*
 * Feeds a callback linearly interpolated numbers: 10 to 20 at progress 0.5 gives 15. An empty
 * callback is allowed and skipped.
 */
#include "platform/tween/ValueTween.h"

namespace engine {

ValueTween::ValueTween(GameObject& target, float from, float to, std::function<void(float)> onUpdate,
                       const TweenParams& params)
    : Tween(target, params), from_(from), to_(to), onUpdate_(std::move(onUpdate)) {}

void ValueTween::Apply(float progress) {
    const float value = progress >= 1.0f ? to_ : from_ + (to_ - from_) * progress;
    if (onUpdate_) onUpdate_(value);
}

}  // namespace engine
