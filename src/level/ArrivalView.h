#pragma once
// The arrival at the end station, presented: when the complete pop-up opens
// (the train stands at the platform), the doors open, the passengers walk out
// and the camera turns to the view from ahead looking back along the train and
// the platform, while the card keeps to the half of the picture away from the
// platform.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class TrainController;

class ArrivalView : public engine::Component {
public:
    /// The level's driver controls (its complete pop-up, doors and views); set by the level builder.
    engine::Ref<TrainController> controller;
    /// The complete pop-up's card, kept aside while the arrival shows.
    engine::GameObject* card = nullptr;
    /// The side of the picture away from the platform, where the card goes: -1
    /// left, +1 right (0 leaves it in the middle).
    int cardSide = 0;
    /// Canvas units between the moved card and the safe area's side edge.
    static constexpr float kCardMargin = 48.0f;

    void Update() override;

private:
    bool shown_ = false;
};

}  // namespace game
