#pragma once
// Every screen of the game is laid out for a landscape screen: while the screen
// is taller than wide (a phone held upright) the "turn your phone" card
// ("TurnPhoneCard") covers the whole scene and keeps touches off everything
// below it. Every scene has one (scenes/kit/TurnPhoneCard builds it).

#include "platform/core/Component.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class PortraitCard : public engine::Component {
public:
    /// Above every scene canvas, below the engine's notices and full-screen ads.
    static constexpr int kSortOrder = 800;

    /// The card's canvas, shown only while the screen stands upright.
    engine::GameObject* card = nullptr;

    /// The screen stands upright (taller than wide).
    static bool Upright(engine::Engine& engine);

    void Update() override;
};

}  // namespace game
