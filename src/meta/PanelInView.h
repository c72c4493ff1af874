#pragma once
// Keeps a sliding panel active only while it is away from its resting height,
// so that a panel parked out of view (the not-enough-coins panel) neither takes
// touches nor counts as shown. Sits on another object than the panel: an
// inactive object does not update.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class PanelInView : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    /// World height where the panel rests out of view.
    float restingY = 0.0f;

    void Update() override;
};

}  // namespace game
