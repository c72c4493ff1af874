#pragma once
// The signals as the driver reads them: the repeater on the HUD names the next
// signal on the route and what it shows ("Signal RED 240 m", "Signal GREEN")
// from kShowFrom metres before it (or from where braking for it begins, when
// that is farther), the signal hint ("SignalHint") warns while that signal is
// red and near enough that the driver must brake for it now, and each signal
// passed while red is counted in the run's record. Off the route (a siding) no
// signal applies and both go.
//
// Positions are metres along the route at the locomotive's front. Runs every
// frame while the level is not over.

#include <string>
#include <vector>

#include "level/RouteMap.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SignalManager;
class TrainController;

class SignalRepeater : public engine::Component {
public:
    /// Metres before a signal from which the repeater names it.
    static constexpr float kShowFrom = 400.0f;
    /// Seconds of the driver's reaction allowed for before the brake bites.
    static constexpr float kReactionSeconds = 0.6f;
    /// Metres short of the signal that the warning leaves to spare.
    static constexpr float kWarningMargin = 40.0f;

    struct Signal {
        float at;  ///< metres along the route
        SignalManager* signal;
    };

    // ---- scene data ----
    /// The level's controls (pop-ups shown, gear, turn choice); set by the level builder.
    engine::Ref<TrainController> controller;
    RouteMapPtr map;
    float locomotiveHalfLength = 4.5f;
    /// The signals on the route, in order along it.
    std::vector<Signal> signals;
    /// Metres to a stand per m/s of speed with the brake held (the chosen locomotive's).
    float brakeSeconds = 2.66f;
    /// The repeater: its card, its line and the lamp that shows the aspect's colour.
    engine::GameObject* panel = nullptr;
    engine::Text* text = nullptr;
    engine::Image* lamp = nullptr;
    /// The warning card (optional).
    engine::GameObject* hint = nullptr;

    engine::Vec4 red{0.95f, 0.18f, 0.12f, 1.0f};
    engine::Vec4 green{0.20f, 0.90f, 0.35f, 1.0f};

    /// Metres short of a red signal from which the driver must brake for it at `speed` m/s.
    float WarningDistance(float speed) const;
    /// A red signal lies ahead within its warning distance (what the last frame saw).
    bool RedSignalNear() const { return redNear_; }
    /// The repeater's line for a signal `metres` ahead showing red or green.
    static std::string Line(bool red, float metres);

    void Update() override;

private:
    void Show(const Signal* next, float toNext, float speed);

    /// Index of the next signal ahead as last seen (signals.size(): none).
    size_t next_ = 0;
    bool redNear_ = false;
};

}  // namespace game
