#pragma once
// What a toy-train board needs from the player, read from the cars and the
// network: the route each switch should be set to (the one that leads to a
// finish, route 1 when both do), whether each signal should be red (it keeps
// its crossing or merge clear: red while a car of another train is in the
// crossing, or comes towards it and is near, or waits at a signal listed before
// this one, the tie-break when two trains arrive together; green otherwise), and
// how far a car has to go to a signal or a switch. "Near" is nearer than the
// way the train at the signal has to go to clear the point (to the point, its
// own length and a margin). Cars still on their way to the signal itself do
// not count, and with none of them on the way the signal is not wanted red.
//
// The autopilot acts on it at once; the first mini-level's tutorial asks the
// player for the tap when a train comes near.

#include <vector>

#include "minigame/MiniLevelData.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class AddForce;
class RailGuide;
class SignalManagerPaperTrain;
class SwithchManager;

class BoardJudge {
public:
    /// A car this near a guarded point is in it, units.
    static constexpr float kOccupied = 2.2f;
    /// A car coming towards a guarded point counts while it is nearer than the
    /// held train's way through it (signal to point, plus its length) and this margin, units.
    static constexpr float kMargin = 2.5f;
    /// How far ahead along the network a car is followed, units.
    static constexpr float kLookAhead = 40.0f;
    /// An engine whose middle is nearer a signal than this is too far into its
    /// volume to stop without its next car entering the volume too.
    static constexpr float kCommitted = 0.3f;

    struct Car {
        AddForce* force = nullptr;
        RailGuide* guide = nullptr;
        engine::GameObject* train = nullptr;
    };

    /// The level, its switches by network index and its signals in data order.
    void SetLevel(const MiniLevelData& level, std::vector<SwithchManager*> switches,
                  std::vector<SignalManagerPaperTrain*> signals);

    /// Every car on the board now.
    static std::vector<Car> Cars(engine::Scene& scene);

    size_t SwitchCount() const { return switches_.size(); }
    SwithchManager* SwitchAt(size_t index) const { return switches_.at(index).Get(); }
    /// The route (1 or 2) switch `index` should be set to.
    int WantedRoute(size_t index) const { return wantedRoutes_.at(index); }

    size_t SignalCount() const { return signals_.size(); }
    SignalManagerPaperTrain* SignalAt(size_t index) const { return signals_.at(index).signal.Get(); }
    /// Signal `index` should show red now.
    bool WantsRed(size_t index, const std::vector<Car>& cars) const;
    /// The train whose engine waits at signal `index`, or null.
    engine::GameObject* WaitingAt(size_t index, const std::vector<Car>& cars) const;
    /// True when the car will reach signal `index` itself (it is behind it on the way there).
    bool HeadingFor(size_t index, const Car& car) const;
    /// True when the car is on the way that leads on from signal `index` (it has passed it).
    bool Ahead(size_t index, const Car& car) const;
    /// Units along the way from the car's middle to signal `index`, or a negative
    /// value when the car does not come to it within kLookAhead.
    float WayToSignal(size_t index, const Car& car) const;
    /// Units along the way from the car's middle to the points of switch `index`,
    /// or a negative value when it does not come to them within kLookAhead.
    float WayToSwitch(size_t index, const Car& car) const;

private:
    struct Guarded {
        engine::Ref<SignalManagerPaperTrain> signal;
        LinePlace place;
        engine::Vec3 point{0.0f};
        engine::Vec3 signalAt{0.0f};  ///< the signal's place on the track
        bool hasPoint = false;
    };

    /// Whether `line` leads, through either route of each switch, to a finish line.
    bool ReachesFinish(int line, std::vector<int>& seen) const;
    /// Units from the car's middle to `place` along the way the set routes lead, or negative.
    float WayTo(const LinePlace& place, const Car& car) const;

    MiniLevelData level_;
    std::vector<engine::Ref<SwithchManager>> switches_;
    std::vector<int> wantedRoutes_;
    std::vector<Guarded> signals_;
    std::vector<bool> finishLines_;
};

}  // namespace game
