#pragma once
// A player for tests and demonstrations: it taps the board's switches and
// signals with a finger (touches injected at the object's place on screen, so
// they go through the same tap path as a person's) and brings every train home.
//
// Switches: each is set once, before the first train comes, to the route that
// leads to a finish (route 1 when both do). Signals keep their crossing or
// merge clear: a signal shows red while a car of another train is in the
// crossing, or comes towards it and is near, or waits at a signal listed before
// this one (the tie-break when two trains arrive together); green otherwise.
// "Near" is nearer than the way the train at the signal has to go to clear the
// point (to the point, its own length and a margin). Cars that are still on
// their way to this signal itself do not count, and with none of them on the
// way the signal stays green. When
// the first-signal hint asks for its signal to be turned red, it does that first.
//
// Runs while enabled; `--autopilot` and the script command `autopilot on|off`
// switch it (the choice holds for the mini-levels that follow).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "minigame/MiniLevelData.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class AddForce;
class InGameManager;
class SignalHelpManager;
class SignalManagerPaperTrain;
class SwithchManager;
class RailGuide;

class MiniAutopilot : public engine::Component {
public:
    /// Wanted for the mini-levels that start from now on (and the one running).
    static bool requested;
    /// Finger id of its taps (scripts use 10 and up, the mouse 0, the driving autopilot 41 and 42).
    static constexpr int kFinger = 43;
    /// A car this near a guarded point is in it, units.
    static constexpr float kOccupied = 2.2f;
    /// A car coming towards a guarded point counts while it is nearer than the
    /// held train's way through it (signal to point, plus its length) and this margin, units.
    static constexpr float kMargin = 2.5f;
    /// Frames between two taps on the same object.
    static constexpr int kTapCooldown = 8;

    /// The level's screen (its pause and end) and its first-signal hint (none on
    /// levels without one); set by the scene builder.
    engine::Ref<InGameManager> hud;
    engine::Ref<SignalHelpManager> hint;

    /// The level it plays; set by the scene builder.
    void SetLevel(const MiniLevelData& level, std::vector<SwithchManager*> switches,
                  std::vector<SignalManagerPaperTrain*> signals);

    /// Switches the running mini-level's autopilot (if any) and remembers the choice.
    static void Switch(engine::Engine& engine, bool on);

    /// The route (1 or 2) it sets switch `index` to.
    int WantedRoute(size_t index) const { return wantedRoutes_.at(index); }

    void Update() override;

private:
    struct Guarded {
        engine::Ref<SignalManagerPaperTrain> signal;
        LinePlace place;
        engine::Vec3 point{0.0f};
        engine::Vec3 signalAt{0.0f};  ///< the signal's place on the track
        bool hasPoint = false;
        int cooldown = 0;
    };
    struct Car {
        AddForce* force;
        RailGuide* guide;
        engine::GameObject* train;
    };

    /// Whether `route` leads, through switches set as wanted so far, to a finish line.
    bool ReachesFinish(int line, std::vector<int>& seen) const;
    bool WantsRed(size_t index, const std::vector<Car>& cars) const;
    /// The train whose engine waits at signal `index`, or null.
    engine::GameObject* WaitingAt(size_t index, const std::vector<Car>& cars) const;
    /// True when the car will reach signal `index` itself (it is behind it on the way there).
    bool HeadingFor(size_t index, const Car& car) const;
    /// True when the car is on the way that leads on from signal `index` (it has passed it).
    bool Ahead(size_t index, const Car& car) const;
    void Tap(engine::GameObject& object, const engine::Vec3& at);

    MiniLevelData level_;
    std::vector<engine::Ref<SwithchManager>> switches_;
    std::vector<int> wantedRoutes_;
    std::vector<int> switchCooldown_;
    std::vector<Guarded> signals_;
    std::vector<bool> finishLines_;
};

}  // namespace game
