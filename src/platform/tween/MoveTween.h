#pragma once
// Moves an object's position (world or local) to a target, on all axes or on a chosen set.

#include "platform/core/Math.h"
#include "platform/tween/Axes.h"
#include "platform/tween/Tween.h"

namespace engine {

class MoveTween final : public Tween {
public:
    /// Only the axes in `axes` move (the others keep whatever they hold each frame).
    MoveTween(GameObject& target, const Vec3& to, bool local, Axes axes, const TweenParams& params);

    const Vec3& From() const { return from_; }
    const Vec3& To() const { return to_; }

protected:
    void OnBegin() override;
    void Apply(float progress) override;

private:
    Vec3 from_{0.0f};
    Vec3 to_;
    bool local_;
};

}  // namespace engine
