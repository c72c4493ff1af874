#pragma once
// Tweens a number from one value to another and hands each frame's value to a callback.

#include <functional>

#include "platform/tween/Tween.h"

namespace engine {

class ValueTween final : public Tween {
public:
    /// `onUpdate` receives the current value once per frame while the tween runs
    /// (not during its delay), and `to` on the frame it completes.
    ValueTween(GameObject& target, float from, float to, std::function<void(float)> onUpdate,
               const TweenParams& params);

protected:
    void Apply(float progress) override;

private:
    float from_;
    float to_;
    std::function<void(float)> onUpdate_;
};

}  // namespace engine
