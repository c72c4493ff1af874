#pragma once
// Makes a panel grow from nothing to its full size each time its object is
// shown, after an optional delay, with an ease-out exponential curve. An
// animator on the panel is switched off while it grows.

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class ScaleEffectHandler : public engine::Component {
public:
    engine::Ref<engine::Animator> myAnimator;  ///< optional: switched off while the panel grows
    float scaleTime = 0.0f;                    ///< seconds of game time the growth lasts
    float scaleDelay = 0.0f;                   ///< seconds at zero size before it begins

    /// The growth's completion callback: switches `myAnimator` back on, if set.
    void TweenComplete();

    /// Shown (also the first time): drops a tween still running on the object and grows again from zero.
    void OnEnable() override;
};

}  // namespace game
