#pragma once
// Every screen of the game is laid out for a landscape screen: while the screen
// is taller than wide (a phone held upright) the "turn your phone" card
// ("TurnPhoneCard") covers the whole scene and keeps touches off everything
// below it. RegisterAllScenes adds it to every scene after its own builder.

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game::kit {

class PortraitCard : public engine::Component {
public:
    /// Above every scene canvas, below the engine's notices and full-screen ads.
    static constexpr int kSortOrder = 800;

    /// The card's canvas, shown only while the screen stands upright.
    engine::GameObject* card = nullptr;

    void Update() override;
};

/// The card on a canvas of its own over everything, and its PortraitCard.
PortraitCard* BuildPortraitCard(engine::Scene& scene);

}  // namespace game::kit
