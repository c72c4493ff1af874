#pragma once
// The hint layer of a driving level: a HelpManager and its hint panel on the
// level's canvas. The panel shows up 2 s into the level with the throttle hint
// (gone at 8 s); the brake, camera, turn and station hints show when the train
// passes their trigger volumes; the horn hint shows with the panel until the
// throttle hint goes or the horn is pressed. Nothing here shows the reverse hint.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class HelpManager;

/// Builds the hints under `canvas` (a canvas of their own when null). Without
/// `panel` the hints stand alone and HelpCanvas stays empty. Every level has the
/// layer for its brake and signal hints; only a teaching level (`teaching`)
/// shows the throttle hint at the start (without it `speed` stays empty, and
/// nothing shows the horn, camera, turn or gear cards unless the level's own
/// hint volumes do).
HelpManager* BuildHintLayer(engine::Scene& scene, engine::GameObject* canvas, bool panel = true, bool teaching = true);

}  // namespace game
