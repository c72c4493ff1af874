#pragma once
// Keeps a UI element over a point of the 3D scene: after every frame's updates
// the element's pivot goes to where `local` (a point in `target`'s own space)
// appears through the scene's current camera, moved by `offset` canvas units,
// at whatever size and shape the screen has. A pointer whose pivot is its tip
// thus points at the thing itself. With no target or camera, or the point
// behind the camera, the element stays where it is.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;

class FollowWorldPoint : public Component {
public:
    Ref<GameObject> target;
    Vec3 local{0.0f};
    /// Canvas units from the point to the element's pivot.
    Vec2 offset{0.0f};

    /// Puts the element over the point now.
    void Place();

    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }
};

}  // namespace engine
