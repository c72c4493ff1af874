/*
 * Interpolates a position from where the object stands when the tween begins to a fixed target.
 * The axis set becomes channel bits at construction, and each Apply writes only the components
 * whose bits are set.
 */
#include "platform/tween/MoveTween.h"

#include "platform/core/GameObject.h"

namespace engine {

namespace {
std::uint32_t PositionChannels(Axes axes) {
    std::uint32_t c = kChannelNone;
    if (HasAxis(axes, Axes::X)) c |= kChannelPositionX;
    if (HasAxis(axes, Axes::Y)) c |= kChannelPositionY;
    if (HasAxis(axes, Axes::Z)) c |= kChannelPositionZ;
    return c;
}
}  // namespace

MoveTween::MoveTween(GameObject& target, const Vec3& to, bool local, Axes axes, const TweenParams& params)
    : Tween(target, params), to_(to), local_(local) {
    SetChannels(PositionChannels(axes));
}

// The start is read here, not in the constructor, so movement between creation and begin is taken
// into account.
void MoveTween::OnBegin() {
    const Transform& t = Target()->GetTransform();
    from_ = local_ ? t.LocalPosition() : t.Position();
}

void MoveTween::Apply(float progress) {
    Transform& t = Target()->GetTransform();
    // Starting from the current position lets undriven axes keep what other code wrote. A driven
    // axis going from 2 to 10 is at 4 when progress is 0.25; progress above 1 carries it past the
    // target.
    Vec3 p = local_ ? t.LocalPosition() : t.Position();
    const Vec3 value = from_ + (to_ - from_) * progress;
    const std::uint32_t c = Channels();
    if ((c & kChannelPositionX) != 0) p.x = value.x;
    if ((c & kChannelPositionY) != 0) p.y = value.y;
    if ((c & kChannelPositionZ) != 0) p.z = value.z;
    if (local_) {
        t.SetLocalPosition(p);
    } else {
        t.SetPosition(p);
    }
}

}  // namespace engine
