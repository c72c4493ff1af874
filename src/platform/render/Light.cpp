/*
 * Limits a spot light's cone angle and reads the light's direction from its transform.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace engine {

void Light::SetSpotAngle(float degrees) { spotAngle_ = std::clamp(degrees, 1.0f, 179.0f); }

Vec3 Light::Direction() const { return GetTransform().Forward(); }

}  // namespace engine
