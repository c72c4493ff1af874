#pragma once
// Shows a lamp's bulb while its light is on: keeps a renderer's enabled state
// equal to a light's after every update.

#include "platform/core/Component.h"

namespace engine {
class Light;
class MeshRenderer;
}  // namespace engine

namespace game {

class LampGlow : public engine::Component {
public:
    engine::Light* light = nullptr;
    engine::MeshRenderer* bulb = nullptr;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace game
