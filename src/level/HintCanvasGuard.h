#pragma once
// Keeps the hint layer's own canvas out of the way of the level's pop-ups: the
// canvas is not drawn while the game is paused (time scale 0) or while the
// pause, level-complete or level-failed pop-up is open. The hints keep their
// state and show again when the driver's view is back.

#include "platform/core/Component.h"

namespace engine {
class Canvas;
}

namespace game {

class HintCanvasGuard : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;

    void LateUpdate() override;
};

}  // namespace game
