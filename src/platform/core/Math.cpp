/*
 * Converts between Euler angles, axis-angle, look directions and quaternions, with fallbacks for
 * degenerate input. Both Euler functions rely on the same Y*X*Z product and must change together.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat QuatFromEulerDegrees(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
    // The rightmost factor acts first: Z, then X, then Y.
    return qy * qx * qz;
}

namespace {
float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0; -30 simply
    // gives 330.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 EulerDegreesFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of y*x*z; read pitch from its forward's y component.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp above keeps rounding from pushing the sine past 1, where asin gives NaN.
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near straight up or down, yaw and roll turn about the same axis, so roll is set to 0 and
        // yaw takes both: (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg));
}

Quat QuatAngleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-9f) return QuatIdentity();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-9f) return QuatIdentity();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right vector.
        r = glm::cross(Vec3(0, 0, 1), f);
        // Reached when forward itself lies along z, which makes the first substitute vanish too.
        if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
