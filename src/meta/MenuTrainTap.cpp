/*
 * Toggles the headlight on each tap and makes the glow follow it; without a light nothing happens.
 */
#include "meta/MenuTrainTap.h"

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"

namespace game {

void MenuTrainTap::OnTapped() {
    engine::Light* light = headlight.Get();
    if (light == nullptr) return;
    light->SetOn(!light->IsOn());
    if (engine::GameObject* lamp = glow.Get()) lamp->SetActive(light->IsOn());
}

}  // namespace game
