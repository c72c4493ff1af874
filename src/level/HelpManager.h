#pragma once
// The hint layer of a driving level: the hint panel appears 2 s after the level
// starts, the throttle hint goes 8 s after it, and the track's hint volumes show
// the brake, camera, turn and station hints for a few seconds each. Every delay
// is game time, so a paused level holds its hints.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class HelpManager : public engine::Component {
public:
    /// Seconds a trigger-driven hint stays up.
    static constexpr double kBrakeHintSeconds = 5.0;
    static constexpr double kHintSeconds = 4.0;
    /// Seconds after the start at which the panel shows and the throttle hint goes.
    static constexpr double kPanelDelay = 2.0;
    static constexpr double kSpeedHintSeconds = 8.0;

    /// The level's hint layer, published when it is created.
    static engine::Ref<HelpManager> instance;

    engine::GameObject* HelpCanvas = nullptr;  ///< the hint panel as a whole (optional)
    engine::GameObject* speed = nullptr;       ///< throttle hint (optional)
    engine::GameObject* horn = nullptr;
    engine::GameObject* brake = nullptr;
    engine::GameObject* cam = nullptr;
    engine::GameObject* turn = nullptr;
    engine::GameObject* reverse = nullptr;
    engine::GameObject* WarningText = nullptr;

    void Awake() override;
    const engine::OperationTable* Operations() const override;

    void OnBrakeEnable();
    void OnCamEnable();
    void OnTurnEnable();
    void OnWarningEnable();
    void OnHornHelpEnable();
    void OnSpeedHelpEnable();
    void OnReverseEnable();
    void OnHornDisable();
    void OnSpeedDisable();
    void OnBrakeDisable();
    void OnCamDisable();
    void OnTurnDisable();
    void OnWarningDisable();
    void Delay();
    void SpeedOFF();
};

}  // namespace game
