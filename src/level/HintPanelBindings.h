#pragma once
// The hint panel's own bindings of the scene-bound hint operations: the horn
// hint comes up with the panel, waits behind the throttle hint (one card shows
// at a time) and stays a few seconds once that has gone, or goes as soon as the
// driver presses the horn ("HornBtn", when the level has one).
//
// Sits on the panel object (HelpManager.HelpCanvas), so it wakes when the panel
// is first shown.

#include "platform/core/Component.h"

namespace game {

class HelpManager;

class HintPanelBindings : public engine::Component {
public:
    HelpManager* hints = nullptr;

    void OnEnable() override;
    void LateUpdate() override;

private:
    bool shown_ = false;
    bool listening_ = false;
};

}  // namespace game
