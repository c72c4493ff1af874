/*
 * Limits a spot light's cone angle and works out which way a light shines.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace engine {

void Light::SetSpotAngle(float degrees) { spotAngle_ = std::clamp(degrees, 1.0f, 179.0f); }

Vec3 Light::Direction() const {
    if (type_ == LightType::Spot && target_) {
        const Vec3 to = *target_ - GetTransform().Position();
        const float length = glm::length(to);
        // A target at the lamp's own position gives no direction, so the forward is used.
        if (length > 1e-4f) return to / length;
    }
    return GetTransform().Forward();
}

}  // namespace engine
