#include "meta/CenterBaseRotation.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace game {

void CenterBaseRotation::Update() {
    const auto degrees = static_cast<float>(f_RotationSpeed * GetEngine().Clock().DeltaTime());
    if (degrees == 0.0f) return;
    engine::Transform& t = GetTransform();
    // Local angles compose as yaw · pitch · roll, so turning the yaw alone is a
    // turn about the parent's vertical axis applied last.
    t.SetLocalRotation(engine::QuatAngleAxis(degrees, engine::Vec3(0.0f, 1.0f, 0.0f)) * t.LocalRotation());
}

}  // namespace game
