/*
 * Compares the screen's height with its width on each Update and switches the card's object only
 * when its state differs.
 */
#include "core/PortraitCard.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

namespace game {

bool PortraitCard::Upright(engine::Engine& engine) {
    const engine::Screen* screen = engine.GetServices().Get<engine::Screen>();
    // A square screen, or none registered, counts as not upright.
    return screen != nullptr && screen->height > screen->width;
}

void PortraitCard::Update() {
    const bool upright = Upright(GetEngine());
    if (card != nullptr && card->ActiveSelf() != upright) card->SetActive(upright);
}

}  // namespace game
