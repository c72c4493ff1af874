/*
 * Holds the garage's price table and turns each locomotive's physics tuning into the whole-number
 * figures and text lines of its card.
 */
#include "scenes/garage/GarageCatalogue.h"

#include <cmath>

#include "level/TrainManager.h"
#include "level/LocomotiveTuning.h"

namespace game::GarageCatalogue {

std::int32_t Price(int index) {
    static const std::int32_t kPrices[kCount] = {0, 3000, 5000, 8000, 12000, 16000, 20000, 25000, 30000};
    // An index outside the table also gives 0, the first locomotive's price, so 0 alone does not
    // prove a valid index.
    return index >= 0 && index < kCount ? kPrices[index] : 0;
}

int TopSpeedReadout(int index) {
    // The read-out shows whole m/s times its factor; a hair's allowance keeps 32 m/s from reading as 31.
    const auto wholeMetresPerSecond = static_cast<int>(std::floor(TuningOf(index).TopSpeed() + 0.01f));
    return TrainManager::kSpeedFactor * wholeMetresPerSecond;
}

// Rounds to the nearest kilonewton: 199,600 N reads 200.
int PullingKiloNewtons(int index) { return static_cast<int>(std::lround(TuningOf(index).Pull() / 1000.0f)); }

std::string TopSpeedText(int index) { return "TOP SPEED " + std::to_string(TopSpeedReadout(index)); }

std::string PullingText(int index) { return "PULLING " + std::to_string(PullingKiloNewtons(index)) + " kN"; }

}  // namespace game::GarageCatalogue
