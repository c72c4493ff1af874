#pragma once
// A camera on a scene object: it looks along its object's forward (+z) with +y
// up and +x to the right of the picture. A scene may hold several; every
// enabled one is drawn, in increasing depth order (higher depth on top).
// Works without a renderer: the ray and projection maths need no window.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Ray.h"

namespace engine {

class Engine;
class Scene;

enum class CameraClear {
    Sky,          ///< the scene's sky gradient (RenderSettings)
    SolidColour,  ///< ClearColour()
    DepthOnly,    ///< keeps what cameras of lower depth drew (overlays)
};

class Camera : public Component {
public:
    /// Drawing order among enabled cameras: lower first, higher on top.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    /// Vertical field of view in degrees (clamped to 1–179).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    /// Near and far clip distances in metres (0 < near < far).
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip);

    CameraClear ClearMode() const { return clear_; }
    void SetClearMode(CameraClear mode) { clear_ = mode; }
    const Vec4& ClearColour() const { return clearColour_; }
    void SetClearColour(const Vec4& colour) { clearColour_ = colour; }

    /// Part of the screen drawn into: x, y (bottom-left), width, height as 0–1 fractions.
    const Vec4& Viewport() const { return viewport_; }
    void SetViewport(const Vec4& rect) { viewport_ = rect; }

    /// Turns the camera's object to face a world point.
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

    /// World to view space (the view looks down -z, as OpenGL expects).
    Mat4 ViewMatrix() const;
    /// View to clip space for a picture of the given width/height ratio.
    Mat4 ProjectionMatrix(float aspect) const;
    /// Width/height of the camera's viewport on a screen of `screenSize` pixels.
    float Aspect(const Vec2& screenSize) const;

    /// The ray from the near plane through a screen point given in pixels with the
    /// origin at the screen's bottom-left (taps, clicks), on a screen of `screenSize`.
    Ray ScreenPointToRay(const Vec2& pixelBottomLeft, const Vec2& screenSize) const;
    /// Screen pixel (bottom-left origin) of a world point; z is its distance in front
    /// of the camera along its forward (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;

    /// The enabled camera of highest depth in `scene` (first found on a tie); null if none.
    static Camera* Current(Scene& scene);
    /// The same over every loaded scene of the engine (active, then persistent).
    static Camera* Current(Engine& engine);

private:
    float depth_ = 0.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    CameraClear clear_ = CameraClear::Sky;
    Vec4 clearColour_{0.19f, 0.30f, 0.47f, 1.0f};
    Vec4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
