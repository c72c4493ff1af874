/*
 * Scales an object by linear interpolation over eased progress: from 1 to 3 at progress 0.25 gives
 * 1.5.
 */
#include "platform/tween/ScaleTween.h"

#include "platform/core/GameObject.h"

namespace engine {

ScaleTween::ScaleTween(GameObject& target, const Vec3& from, const Vec3& to, bool fromStart,
                       const TweenParams& params)
    : Tween(target, params), from_(from), to_(to), fromStart_(fromStart) {
    SetChannels(kChannelScale);
    if (fromStart_) target.GetTransform().SetLocalScale(from_);
}

void ScaleTween::OnBegin() {
    // Read here rather than at construction, so changes made to the scale during the delay are
    // included in the start.
    if (!fromStart_) from_ = Target()->GetTransform().LocalScale();
}

void ScaleTween::Apply(float progress) {
    const Vec3 value = progress >= 1.0f ? to_ : from_ + (to_ - from_) * progress;
    Target()->GetTransform().SetLocalScale(value);
}

}  // namespace engine
