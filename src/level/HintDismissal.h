#pragma once
// Each trigger and panel hint goes as soon as the driver does what it asks:
// the throttle hint when the lever is moved up, the camera hint when the view
// changes, the turn hint when a turn is chosen, the station warning when the
// driver brakes (the horn hint has its own binding, the brake hint goes with
// the stop helper). Hints not acted on still go by their own timers.

#include "platform/core/Component.h"

namespace game {

class HelpManager;

class HintDismissal : public engine::Component {
public:
    HelpManager* hints = nullptr;

    void LateUpdate() override;

private:
    bool camShown_ = false;
    int camAtShow_ = 0;
    bool turnShown_ = false;
    int turnAtShow_ = 0;
};

}  // namespace game
