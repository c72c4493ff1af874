#pragma once
// What the driver did in this run of a driving level, in one place: the red
// signals passed, the posted speed limits overrun, the emergency brakes the
// overspeed points applied, the stations served on the way, and the metres the
// train really drove. The level's
// components that see each of these write it here as it happens; a score or a
// record of the run reads it when the level ends. Nothing is stored.
//
// One per driving level scene, published in `instance` when it starts.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class RunRecord : public engine::Component {
public:
    /// The running level's record; empty outside a level.
    static engine::Ref<RunRecord> instance;

    /// Signals the locomotive's front passed while they showed red.
    std::int32_t redSignalsPassed = 0;
    /// Times the train went over a posted speed limit by more than the margin
    /// (one each time it goes over; coming back under and over again counts again).
    std::int32_t limitOvershoots = 0;
    /// The most the speed read-out stood over a posted limit, in read-out units.
    std::int32_t worstOvershoot = 0;
    /// Emergency brakes applied by overspeed points.
    std::int32_t emergencyBrakes = 0;
    /// The stations on the way served (doors opened at the standing train), in order.
    std::vector<std::string> stationsServed;

    /// Metres the player's train has driven so far (forward and back alike),
    /// 0 when there is no train.
    float MetresDriven() const;

    void Awake() override { instance = this; }
};

}  // namespace game
