#pragma once
// Watches the player's train for a derailment: the locomotive or a coach tipped
// far over (rolled about its own length: pitched up or down a grade it is not),
// or its body off every line the train can run on (across the nearest centre
// line, or up or down from the height over the rails it rode at when the level
// started). Either must hold
// for kHoldSeconds on end, so that a bump, a hard coupling jerk or a moment in a
// switch never trips it; then the train reports the derailment (TrainManager::
// OnDerailed) and the level fails with its own reason, unless it is over already
// (a buffer stop, an obstacle or a crossing train fails it for that reason first).
//
// Sits on the locomotive next to its TrainManager and watches that train's body
// and its coaches (`_constraints`) once per fixed physics step while the level
// runs. It also keeps the largest tilt and offset any car reached so far and
// puts them into the run's report (`--stats`: train_tilt_max in degrees,
// train_offset_max in metres), which is how the thresholds were chosen.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class TrainManager;

class DerailWatch : public engine::Component {
public:
    // The limits stand well clear of what driving does: in autopilot, hint-obeying
    // and steady-lever runs (up to full lever, every branch) of all eleven levels
    // no car leaned more than 1.5° or strayed more than 0.05 m, but in Level3's two
    // 50 m curves at their limit (4.5° and 0.16 m; scripts/check-levels prints the
    // figures). Shoved hard from the side, a locomotive leans up to about 37° and
    // still rocks back onto the rails; past about 41° it falls on its side. A car
    // whose centre is past a guide wall (0.75 m out) is off the rails.

    /// A car rolled further than this about its length (its up axis leaning that far
    /// sideways from the vertical) has tipped over, degrees.
    static constexpr float kMaxTiltDegrees = 45.0f;
    /// A car whose body's centre lies further than this from every line the train can
    /// run on (horizontally from its centre line, or vertically from the car's
    /// height at the start) has left the rails, metres.
    static constexpr float kMaxOffset = 1.0f;
    /// How long either must hold, game seconds.
    static constexpr float kHoldSeconds = 0.5f;

    /// Horizontal distance (metres) from `point` to the centre line of the nearest
    /// line the train can run on, or `reach` when none lies nearer than `reach`
    /// (scene data: the level's lines). Without it only the tilt is watched.
    std::function<float(const engine::Vec3& point, float reach)> railOffset;
    /// Height of the rails of the line nearest to `point` there (scene data: the
    /// level's lines); without it the lines lie at height 0.
    std::function<float(const engine::Vec3& point)> railHeight;

    /// Largest roll of any car from upright so far while the level ran, degrees.
    float TiltMax() const { return tiltMax_; }
    /// Largest distance of any car from the nearest line so far while the level ran,
    /// across or up and down, metres (at most twice kMaxOffset: beyond that it is not measured).
    float OffsetMax() const { return offsetMax_; }
    /// Game seconds the train has been tipped or off the line on end, up to now.
    float OffFor() const { return offFor_; }

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    /// Whether any car is tipped over or off the line in this step (and the figures so far).
    bool Sample();
    void Publish();
    float RailHeight(const engine::Vec3& point) const { return railHeight ? railHeight(point) : 0.0f; }

    engine::Ref<TrainManager> train_;
    struct Car {
        engine::Ref<engine::Rigidbody> body;
        float height = 0.0f;  ///< the body's centre above the rails when the level started
    };
    std::vector<Car> cars_;
    float tiltMax_ = 0.0f;
    float offsetMax_ = 0.0f;
    float offFor_ = 0.0f;
    float publishedTilt_ = -1.0f;
    float publishedOffset_ = -1.0f;
};

}  // namespace game
