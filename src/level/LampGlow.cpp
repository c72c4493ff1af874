/*
 * Copies a light's on or off state to the bulb's renderer, once both are set.
 */
#include "level/LampGlow.h"

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void LampGlow::LateUpdate() {
    if (light == nullptr || bulb == nullptr) return;
    bulb->SetEnabled(light->Enabled());
}

}  // namespace game
