#pragma once
// Vector and rotation types of the engine layer. Game code uses these names
// and never includes glm itself.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// True when every component is a finite number (no NaN, no infinity).
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// Identity rotation.
inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// Rotation from Euler angles in degrees, applied as Z, then X, then Y
/// (the usual game-engine order: roll, pitch, yaw).
Quat QuatFromEulerDegrees(const Vec3& degrees);

/// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of QuatFromEulerDegrees.
Vec3 EulerDegreesFromQuat(const Quat& q);

/// Rotation by `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat QuatAngleAxis(float degrees, const Vec3& axis);

/// Rotation whose forward (+z) looks along `forward` with +y as close to `up` as possible.
Quat QuatLookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

/// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float Clamp01(float v);

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

}  // namespace engine
