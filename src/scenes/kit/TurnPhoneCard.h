#pragma once
// The "turn your phone" card over a scene, with the PortraitCard that shows it
// while the screen stands upright. RegisterAllScenes adds it to every scene
// after its own builder.

namespace engine {
class Scene;
}  // namespace engine

namespace game {
class PortraitCard;
}  // namespace game

namespace game::kit {

/// The card on a canvas of its own over everything, and its PortraitCard.
PortraitCard* BuildPortraitCard(engine::Scene& scene);

}  // namespace game::kit
