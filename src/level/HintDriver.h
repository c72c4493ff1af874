#pragma once
// A driver who knows nothing of the level but what its screen shows, for
// measuring what a player who follows the screen can do: it holds the lever at
// one value, chooses the way the route guidance names before each junction,
// holds the brake while the signal hint warns of a red signal and goes on when
// it goes, goes on after an emergency brake once its notice has gone, and holds
// the brake from the brake hint until the train stands in the station (should
// it stand short of it, it drives on until the hint comes again), and keeps to
// a limit whose sign says it guards a sharp curve. A careful driver is this
// driver at a moderate lever.
//
// It acts through the player's controls, as touches. Runs while enabled; the
// script command `drive-by-hints LEVER` starts it (`drive-by-hints off` stops it).

#include <cstdint>
#include <functional>

#include "level/DriverHands.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
class ScriptRunner;
class Text;
}  // namespace engine

namespace game {

class TrainController;

class HintDriver : public engine::Component {
public:
    /// Finger ids of its brake and its taps (the autopilot's are 41 and 42).
    static constexpr int kBrakeFinger = 43;
    static constexpr int kTapFinger = 44;
    /// Seconds standing short of the station, brake held, before it drives on.
    static constexpr float kStandSeconds = 3.0f;

    /// Metres before a coming lower limit from which the precise driver brakes down to it at most.
    static constexpr float kLimitBrakeFrom = 150.0f;
    /// The lever the precise driver pulls with under a limit in force.
    static constexpr float kLimitLever = 0.5f;
    /// Bar units (about a metre each) short of the stop mark at which the precise driver's marker says brake.
    static constexpr float kBarAimShort = 0.75f;

    /// The controls it drives with; set by the level builder.
    engine::Ref<TrainController> controller;
    /// The lever it holds (0–1).
    float lever = 0.7f;
    /// Keeps to every limit sign (not only a sharp curve's) and stops by the stop bar (see above).
    bool precise = false;

    /// Starts the running level's hint driver at `lever`, or stops it (`lever` < 0).
    static void Switch(engine::Engine& engine, float lever, bool precise = false);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool Shown(const engine::GameObject* object) const;
    /// The way the route guidance names (−1, 0, +1), or 2 when it shows none.
    int NamedWay() const;
    /// The stop bar shows the train standing at the stop mark or past it, were the brake held from now.
    bool BarSaysBrake() const;
    /// What the limit sign asks at read-out `speed`: the lever to hold now (at most
    /// `lever`) and whether to brake.
    struct LimitAsk {
        float lever;
        bool brake;
    };
    LimitAsk AskOfLimitSign(std::int32_t speed) const;
    /// The limit sign shows a limit that guards a sharp curve.
    bool SignSaysCurve() const;

    DriverHands hands_{kBrakeFinger, kTapFinger};
    engine::GameObject* signalHint_ = nullptr;
    engine::GameObject* brakeHint_ = nullptr;
    engine::GameObject* emergency_ = nullptr;
    engine::GameObject* guidance_ = nullptr;
    const engine::Text* guidanceText_ = nullptr;
    engine::GameObject* stopBar_ = nullptr;
    const engine::RectTransform* barPredict_ = nullptr;
    const engine::RectTransform* barMark_ = nullptr;
    engine::GameObject* limitSign_ = nullptr;
    const engine::Text* limitFigure_ = nullptr;
    const engine::Text* limitAhead_ = nullptr;
    bool stopping_ = false;
    float standing_ = 0.0f;
};

/// The script command `drive-by-hints LEVER|off`.
void RegisterHintDriverCommand(engine::ScriptRunner& runner);

}  // namespace game
