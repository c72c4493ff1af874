/*
 * Turns the widget by a step scaled to frame time, one full turn in 3.6 s.
 */
#include "meta/LoadingRotate.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace game {

void LoadingRotate::Update() {
    const float step = kDegreesPerSecond * static_cast<float>(GetEngine().Clock().DeltaTime());
    GetTransform().Rotate(engine::Vec3(0.0f, 0.0f, step));
}

}  // namespace game
