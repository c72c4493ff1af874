#pragma once
// Keyboard help that only a player with a keyboard sees: `keys` is shown once a
// key other than the back key has gone down in this run, and hidden until then
// (a phone, with only its back key, never shows it).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class KeyHelp : public engine::Component {
public:
    engine::Ref<engine::GameObject> keys;

    void OnEnable() override { Update(); }
    void Update() override;
};

}  // namespace game
