#pragma once
// A driving level is laid out for a landscape screen: while the screen is
// taller than wide (a phone held upright) the "turn your phone" card
// ("TurnPhoneCard") covers the level and keeps touches off the controls.

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class PortraitCard : public engine::Component {
public:
    /// The card's canvas, shown only while the screen stands upright.
    engine::GameObject* card = nullptr;

    void Update() override;
};

/// The card on a canvas of its own over everything, and its PortraitCard.
PortraitCard* BuildPortraitCard(engine::Scene& scene);

}  // namespace game
