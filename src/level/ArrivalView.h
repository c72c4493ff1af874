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
    /// The complete pop-up's card, moved aside when the arrival shows.
    engine::GameObject* card = nullptr;
    /// Canvas units (+ right) the card moves towards the picture's edge away from the platform.
    float cardShift = 0.0f;
    /// The way the card moves: a quarter of the narrowest canvas (1280), so on it the
    /// card (592 wide) keeps to one half with 24 units to the screen's edge.
    static constexpr float kCardShift = 320.0f;

    void Update() override;

private:
    bool shown_ = false;
};

}  // namespace game
