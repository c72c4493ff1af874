#pragma once
// The garage's 3D world: a roundhouse in the game's low-poly look. Nine stalls
// fan out around a turntable in the yard, each with its stall track, a lamp
// over it and one locomotive exhibit (the same model and livery a driving level
// dresses that locomotive in), its front towards the turntable. The turntable's
// bridge turns slowly all the time.
//
// World frame: the turntable's centre at the origin, rails' tops at y = 0,
// stall 0 far left and stall 8 far right as seen from the turntable.

#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class SelectionTrainScript;

struct GarageShed {
    /// One per locomotive, in garage order; each holds its front-view point and
    /// the point on the locomotive that view looks at.
    std::vector<SelectionTrainScript*> exhibits;
    /// The camera's resting anchor (an overview from above the turntable) and
    /// the point it looks at from there.
    engine::GameObject* overview = nullptr;
    engine::GameObject* overviewTarget = nullptr;
    /// The turning bridge of the turntable.
    engine::GameObject* turntable = nullptr;

};

/// Builds the roundhouse, the turntable and the nine exhibits into `scene`.
GarageShed BuildGarageShed(engine::Scene& scene);

}  // namespace game
