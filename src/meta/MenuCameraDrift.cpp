#include "meta/MenuCameraDrift.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace game {

void MenuCameraDrift::Place() {
    const auto t = static_cast<float>(GetEngine().Clock().UnscaledTime());
    // A slow sway to and fro rather than a full circle, so the backdrop stays in view.
    const float period = 2.0f * swingDegrees / std::max(degreesPerSecond, 0.01f);
    const float phase = 2.0f * glm::pi<float>() * t / (2.0f * period);
    const float angle = glm::radians(startDegrees + swingDegrees * std::sin(phase));
    const float y = height + heightSwing * std::sin(phase * 0.7f);
    const engine::Vec3 position = focus + engine::Vec3(radius * std::sin(angle), y, radius * std::cos(angle));
    GetTransform().SetPosition(position);
    if (auto* camera = GetGameObject().GetComponent<engine::Camera>()) camera->LookAt(focus);
}

}  // namespace game
