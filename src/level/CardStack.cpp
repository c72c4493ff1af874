/*
 * Add queues a card with its opacity group, and LateUpdate counts the slots from zero every frame,
 * so when a card goes inactive the ones after it move up.
 */
#include "level/CardStack.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace game {

void CardStack::Add(engine::RectTransform* rect) {
    if (rect == nullptr) return;
    engine::GameObject& g = rect->GetGameObject();
    auto* group = g.GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = g.AddComponent<engine::CanvasGroup>();
    cards.push_back({rect, group});
}

void CardStack::LateUpdate() {
    int slot = 0;
    for (const Card& c : cards) {
        if (c.rect == nullptr || !c.rect->GetGameObject().ActiveSelf()) continue;
        const bool room = slot < slots;
        if (room) c.rect->SetAnchoredPosition(first - engine::Vec2(0.0f, step * static_cast<float>(slot)));
        // Opacity hides a waiting card because an inactive one would be skipped above even once a
        // slot is free.
        if (c.group != nullptr) c.group->SetAlpha(room ? 1.0f : 0.0f);
        ++slot;
    }
}

}  // namespace game
