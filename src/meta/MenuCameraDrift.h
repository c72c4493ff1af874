#pragma once
// The title screen's camera: circles slowly round a point of the backdrop at a
// gentle height that rises and falls, always looking at the point. Follows
// unscaled time, so it drifts whatever the time scale.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class MenuCameraDrift : public engine::Component {
public:
    engine::Vec3 focus{0.0f, 2.0f, 0.0f};
    float radius = 20.0f;          ///< metres from the focus, on the ground
    float height = 6.0f;           ///< metres above the focus, on average
    float heightSwing = 1.5f;      ///< metres up and down
    float degreesPerSecond = 3.0f; ///< how fast it circles
    float startDegrees = 35.0f;    ///< where it starts, round the focus from +z
    float swingDegrees = 40.0f;    ///< it sways this far either side of its start

    void Start() override { Place(); }
    void Update() override { Place(); }

private:
    void Place();
};

}  // namespace game
