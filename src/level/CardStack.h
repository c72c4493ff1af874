#pragma once
// Lays out the driver's cards (hints and notices) in one column of slots: the
// cards that are shown stand one under another in the order of `cards` (most
// urgent first), at most `slots` at a time; a shown card with no free slot
// waits unseen (its opacity 0) until one frees, so no two cards ever overlap.
// Runs after all per-frame updates, so a card shown this frame is placed
// before it is drawn.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class CardStack : public engine::Component {
public:
    struct Card {
        engine::RectTransform* rect = nullptr;
        engine::CanvasGroup* group = nullptr;  ///< its opacity (made when the card is added)
    };
    /// Most urgent first (scene data; see Add).
    std::vector<Card> cards;
    /// Anchored position of the first slot; each next one `step` lower.
    engine::Vec2 first{0.0f};
    float step = 112.0f;
    int slots = 2;

    /// Adds `rect`'s card at the end (the least urgent so far), giving it a CanvasGroup.
    void Add(engine::RectTransform* rect);

    void LateUpdate() override;
};

}  // namespace game
