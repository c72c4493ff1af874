#pragma once
// A light on a scene object. A directional light (the sun) shines along its
// object's forward (+z); point lights shine from the object's position; spot
// lights shine from there along the forward in a cone. Switched on and off by
// enabling the component (headlights, alarm lamps).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    Light() = default;
    explicit Light(LightType type) : type_(type) {}

    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    /// Colour (0–1 per channel) and a multiplier.
    const Vec3& Colour() const { return colour_; }
    void SetColour(const Vec3& colour) { colour_ = colour; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    /// Reach of point and spot lights in metres: the light fades to nothing there.
    float Range() const { return range_; }
    void SetRange(float metres) { range_ = metres > 0.0f ? metres : 0.0f; }
    /// Full opening angle of a spot light's cone in degrees (1–179).
    float SpotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees);

    /// Shorthand for SetEnabled.
    void SetOn(bool on) { SetEnabled(on); }
    bool IsOn() const { return IsActiveAndEnabled(); }

    /// World direction the light travels in (the object's forward).
    Vec3 Direction() const;

private:
    LightType type_ = LightType::Point;
    Vec3 colour_{1.0f};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
};

}  // namespace engine
