/*
 * Switches a piece of toy track between two routes. Awake and OnTapped go through SetRoute1 or
 * SetRoute2, which change colour, flag, colliders and renderers together, so the drawn route
 * matches the one that carries the cars.
 */
#include "minigame/SwithchManager.h"

#include "minigame/SwitchCollision.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {

// Takes the common base so that it serves colliders and renderers alike; an unset reference is
// skipped.
void Enable(engine::Component* c, bool on) {
    if (c != nullptr) c->SetEnabled(on);
}

}  // namespace

void SwithchManager::Colour(float r, float g, float b) {
    if (auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>()) {
        renderer->SetColour(engine::Vec4(r, g, b, 1.0f));
    }
}

void SwithchManager::SetRoute1() {
    Colour(1.0f, 0.0f, 0.0f);
    isSwitch = true;
    Enable(track1.Get(), true);
    Enable(track1_render.Get(), true);
    Enable(track2_render.Get(), false);
    Enable(track2.Get(), false);
}

void SwithchManager::SetRoute2() {
    Colour(0.0f, 1.0f, 0.0f);
    isSwitch = false;
    Enable(track1.Get(), false);
    Enable(track2.Get(), true);
    Enable(track2_render.Get(), true);
    Enable(track1_render.Get(), false);
}

// Puts the switch on route 1 whatever the scene data enabled.
void SwithchManager::Awake() { SetRoute1(); }

void SwithchManager::OnTapped() {
    if (SwitchCollision::inStay) return;
    if (isSwitch) {
        SetRoute2();
    } else {
        SetRoute1();
    }
}

}  // namespace game
