#pragma once
// What the driver's read-outs share: the way to something in whole tens of
// metres, showing or hiding a read-out only when that changes, and the body of
// the player's train they measure from.

#include <string>

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game::ReadOut {

/// "240 m": `metres` to the nearest ten, never below 0.
std::string Metres(float metres);
/// Shows or hides `object` (nothing when it is null or so already).
void SetShown(engine::GameObject* object, bool shown);
/// The running player's train's body, or null when there is none running.
const engine::Rigidbody* TrainBody();

}  // namespace game::ReadOut
