/*
 * Matches the help's visibility to whether a keyboard has been seen, and keeps it hidden without
 * an input system; SetActive is called only on a change.
 */
#include "meta/KeyHelp.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"

namespace game {

void KeyHelp::Update() {
    engine::GameObject* help = keys.Get();
    if (help == nullptr) return;
    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    const bool shown = input != nullptr && input->KeyboardSeen();
    if (help->ActiveSelf() != shown) help->SetActive(shown);
}

}  // namespace game
