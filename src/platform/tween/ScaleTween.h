#pragma once
// Tweens an object's local scale between two values.

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace engine {

class ScaleTween final : public Tween {
public:
    /// `fromStart`: false takes the object's scale when the tween begins as the start
    /// (`from` is ignored); true starts from `from`, which is set on the object at once.
    ScaleTween(GameObject& target, const Vec3& from, const Vec3& to, bool fromStart, const TweenParams& params);

protected:
    void OnBegin() override;
    void Apply(float progress) override;

private:
    Vec3 from_;
    Vec3 to_;
    bool fromStart_;
};

}  // namespace engine
