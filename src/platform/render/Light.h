#pragma once
// A light on a scene object. A directional light (the sun) shines along its
// object's forward (+z); point lights shine from the object's position; spot
// lights shine from there along the forward (or towards a target point) in a
// cone. Switched on and off by enabling the component (headlights, alarm lamps).
//
// Light laid on the ground: a frame shades with only a few lamps (none at all
// per pixel at low quality). A lamp that says where its ground is still lights
// it when it does not shade the frame: a point light as a soft pool on the
// surface below it, a spot light along the ground path its beam runs on.

#include <optional>
#include <vector>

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

    /// World direction the light travels in: towards the target when a spot light
    /// has one, else the object's forward.
    Vec3 Direction() const;
    /// Aims a spot light at a world point (a headlight on the line ahead); nothing
    /// aims it along its object's forward again. The object itself is not turned.
    void SetTarget(std::optional<Vec3> point) { target_ = point; }
    const std::optional<Vec3>& Target() const { return target_; }

    /// A point light's ground: the surface `metres` below it (0: none).
    float GroundDrop() const { return groundDrop_; }
    void SetGroundDrop(float metres) { groundDrop_ = metres > 0.0f ? metres : 0.0f; }
    /// A spot light's ground: points of the surface its beam runs along, from near
    /// the lamp outwards (the track ahead of a headlight); empty: none.
    const std::vector<Vec3>& GroundPath() const { return groundPath_; }
    void SetGroundPath(const Vec3* points, size_t count) { groundPath_.assign(points, points + count); }

private:
    LightType type_ = LightType::Point;
    Vec3 colour_{1.0f};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    std::optional<Vec3> target_;
    float groundDrop_ = 0.0f;
    std::vector<Vec3> groundPath_;
};

}  // namespace engine
