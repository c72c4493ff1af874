#pragma once
// The title screen's locomotive answers a tap: its headlight goes on or off
// (the light and the lamp's glow "HeadlightGlow").

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Light;
}  // namespace engine

namespace game {

class MenuTrainTap : public engine::Component {
public:
    engine::Ref<engine::Light> headlight;
    engine::Ref<engine::GameObject> glow;

    void OnTapped() override;
};

}  // namespace game
