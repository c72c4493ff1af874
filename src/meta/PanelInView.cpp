/*
 * Compares the panel's world height with restingY each frame; within half a unit it counts as
 * parked.
 */
#include "meta/PanelInView.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace game {

void PanelInView::Update() {
    engine::GameObject* p = panel.Get();
    if (p == nullptr) return;
    const bool away = std::fabs(p->GetTransform().Position().y - restingY) > 0.5f;
    if (p->ActiveSelf() != away) p->SetActive(away);
}

}  // namespace game
