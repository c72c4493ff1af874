#pragma once
// The posted speed limits as the driver reads them beside the speed read-out:
// the limit in force (from its board until the whole train is past its end), or
// the lowest one coming from its warning board (kWarnFrom metres before it) with
// the way to it ("60 in 200 m"); the sign turns red and the speed read-out with
// it while the train is over the limit in force, and each time it goes over by
// more than kOvershootMargin the run's record counts one overrun. A limit that
// must be kept guards a sharp curve: the lines under the sign say so ("sharp
// curve" over "in 200 m", then "sharp curve"), and a train more than
// kThrowMargin over it where the line curves is thrown off the rails
// (TrainManager::OnThrownFromCurve).
//
// Limits and positions are metres along the route at the locomotive's front;
// speeds in the read-out's units. Runs every frame while the level is not over.

#include <cstdint>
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

class TrainController;

class SpeedLimitWatch : public engine::Component {
public:
    /// Metres before a limit's board where its warning board stands.
    static constexpr float kWarnFrom = 300.0f;
    /// Read-out units over the limit that count as an overrun.
    static constexpr std::int32_t kOvershootMargin = 5;
    /// Read-out units over a limit that must be kept that throw the train from its curve.
    static constexpr std::int32_t kThrowMargin = 20;
    /// Heading change (radians) over kCurveProbe metres either side of the locomotive
    /// from which the line counts as curving there.
    static constexpr float kCurveTurn = 0.02f;
    static constexpr float kCurveProbe = 4.0f;

    struct Limit {
        float from;
        float to;
        std::int32_t speed;
        /// An overrun counts in the run's record (an overspeed point's is its emergency brake instead).
        bool counted = true;
        /// It must be kept: a train more than kThrowMargin over it leaves the rails in the curve it guards.
        bool hard = false;
    };

    // ---- scene data ----
    /// The level's controls (pop-ups shown, gear, turn choice); set by the level builder.
    engine::Ref<TrainController> controller;
    RouteMapPtr map;
    float locomotiveHalfLength = 4.5f;
    /// Metres from the locomotive's front to the end of its last coach.
    float trainLength = 50.0f;
    std::vector<Limit> limits;
    /// The sign beside the read-out: its face, its figure and the line under it ("in 200 m").
    engine::GameObject* sign = nullptr;
    engine::Image* face = nullptr;
    engine::Text* figure = nullptr;
    engine::Text* ahead = nullptr;
    /// The speed read-out, red while over the limit.
    engine::Text* speedText = nullptr;

    engine::Vec4 faceColour{0.97f, 0.97f, 0.95f, 1.0f};
    engine::Vec4 overColour{0.92f, 0.16f, 0.12f, 1.0f};
    engine::Vec4 ink{0.10f, 0.10f, 0.12f, 1.0f};

    /// The limit in force at the front `front` metres along the route, or null.
    const Limit* InForce(float front) const;
    /// The lowest limit (under the one in force) whose warning board the front has
    /// passed, the nearest of equal ones, or null.
    const Limit* Coming(float front) const;
    /// The train is over the limit in force (as the last frame saw).
    bool IsOver() const { return over_; }

    void Update() override;

    /// Across the route away from the centre of its curve at `along` (level, unit),
    /// or zero where the route runs straight there.
    engine::Vec3 Outward(float along) const;

private:
    void Show(const Limit* limit, float toIt, bool over);

    bool over_ = false;
    bool counted_ = false;
};

}  // namespace game
