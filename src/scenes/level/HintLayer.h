#pragma once
// The hint layer of a driving level: a HelpManager and its hint panel on the
// level's canvas. The panel shows up 2 s into the level with the throttle hint
// (gone at 8 s); the brake, camera, turn and station hints show when the train
// passes their trigger volumes; the horn hint shows with the panel until the
// throttle hint goes or the horn is pressed. Nothing here shows the reverse hint.

#include <string>

#include "platform/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class HelpManager;

/// A card of the driver's card stack (a hint or a notice): a rounded panel
/// `name` of `colour` with its `title` ("<name>Title") over a line or two of
/// `advice` ("<name>Text"), in the stack's first slot.
engine::GameObject* DriverCard(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                               const std::string& title, const std::string& advice,
                               engine::Vec4 colour = engine::Vec4(0.04f, 0.10f, 0.20f, 0.80f));

/// Builds the hints under `canvas` (a canvas of their own when null). Without
/// `panel` the hints stand alone and HelpCanvas stays empty. Every level has the
/// layer for its brake and signal hints; only a teaching level (`teaching`)
/// shows the throttle hint at the start (without it `speed` stays empty, and
/// nothing shows the horn, camera, turn or gear cards unless the level's own
/// hint volumes do).
HelpManager* BuildHintLayer(engine::Scene& scene, engine::GameObject* canvas, bool panel = true, bool teaching = true);

}  // namespace game
