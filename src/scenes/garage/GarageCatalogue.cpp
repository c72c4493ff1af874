#include "scenes/garage/GarageCatalogue.h"

#include <cmath>

#include "level/TrainManager.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "scenes/kit/ReferenceTrain.h"

namespace game::GarageCatalogue {

namespace {

/// The reference train drives both axles of the locomotive, a wheel each side.
constexpr int kDrivenWheels = 4;

}  // namespace

std::int32_t Price(int index) {
    static const std::int32_t kPrices[kCount] = {0, 3000, 5000, 8000, 12000, 16000, 20000, 25000, 30000};
    return index >= 0 && index < kCount ? kPrices[index] : 0;
}

int TopSpeedReadout() {
    const float metresPerSecond = LocomotiveLooks::kWheelRadius * TrainSpec{}.wheelMaxAngularVelocity;
    return static_cast<int>(std::lround(static_cast<float>(TrainManager::kSpeedFactor) * metresPerSecond));
}

int PullingKiloNewtons() {
    const float newtons = kDrivenWheels * TrainManager::kForwardTorque / LocomotiveLooks::kWheelRadius;
    return static_cast<int>(std::lround(newtons / 1000.0f));
}

std::string TopSpeedText() { return "TOP SPEED " + std::to_string(TopSpeedReadout()); }

std::string PullingText() { return "PULLING " + std::to_string(PullingKiloNewtons()) + " kN"; }

}  // namespace game::GarageCatalogue
