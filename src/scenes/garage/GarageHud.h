#pragma once
// The garage's screen: the coin balance, the selected locomotive's card (name,
// top speed and pulling power, price), the lock picture, the video-unlock group,
// the arrows, BUY, PLAY and BACK, the offer, free-coins and channel buttons,
// the download-now tile and the pop-ups (rate us, share, free coins) and the
// not-enough-coins panel. Every control is named as the automation scripts
// address it: a button after the text it passes to the controller's OnClick,
// an object held in a controller field after that field.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class TrainSelectionHandler;

/// Builds the canvas and its widgets and fills the controller's widget fields.
/// Returns the group that holds the whole screen (the garage camera shows it
/// when it starts).
engine::GameObject* BuildGarageHud(engine::Scene& scene, TrainSelectionHandler& garage);

}  // namespace game
