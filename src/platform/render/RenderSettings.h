#pragma once
// A scene's look: ambient light, distance fog, the sky gradient and which light
// is the sun. One per scene (Scene::Extension<RenderSettings>()); the renderer
// uses the settings of the scene a camera belongs to.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace engine {

class Light;

class RenderSettings : public SceneExtension {
public:
    RenderSettings() = default;
    explicit RenderSettings(Scene& /*scene*/) {}

    /// Light that reaches every surface; mixed from `ambientSky` (facing up) to
    /// `ambientGround` (facing down), 0–1 per channel.
    Vec3 ambientSky{0.50f, 0.55f, 0.62f};
    Vec3 ambientGround{0.33f, 0.31f, 0.27f};

    /// Linear fog by distance from the camera, in metres.
    bool fogEnabled = true;
    Vec3 fogColour{0.80f, 0.87f, 0.93f};
    float fogStart = 60.0f;
    float fogEnd = 400.0f;

    /// Sky gradient: overhead, at the horizon, and below it.
    Vec3 skyTop{0.28f, 0.53f, 0.88f};
    Vec3 skyHorizon{0.80f, 0.87f, 0.93f};
    Vec3 skyGround{0.55f, 0.60f, 0.55f};
    /// Draws a soft sun disc in the sky where the sun is.
    bool skySunDisc = true;

    /// The directional light that is the sun; when unset (or off) the first
    /// enabled directional light found is used.
    Ref<Light> sun;

    /// Darkness of blob shadows under objects (0 none – 1 black).
    float blobShadowStrength = 0.5f;

    /// Sets the ambient sky and ground colours from one colour (ground a little darker).
    void SetAmbient(const Vec3& colour) {
        ambientSky = colour;
        ambientGround = colour * 0.7f;
    }
};

}  // namespace engine
