#include "level/LocomotiveTuning.h"

#include <iterator>

#include "level/TrainManager.h"
#include "level/WheelManager.h"

namespace game {

float LocomotiveTuning::TopSpeed() const { return wheelRadius * WheelManager::kMaxAngularVelocity; }

float LocomotiveTuning::Pull() const {
    return static_cast<float>(DrivenWheels()) * TrainManager::kForwardTorque / wheelRadius;
}

std::vector<float> AxlePositions(float endAxle, int axles) {
    if (axles < 2) return {0.0f};
    std::vector<float> at;
    for (int a = 0; a < axles; ++a) {
        at.push_back(endAxle - 2.0f * endAxle * static_cast<float>(a) / static_cast<float>(axles - 1));
    }
    return at;
}

LocomotiveTuning TuningOf(int index) {
    // Each dearer locomotive is a step up from the one before: a higher top
    // speed, a quicker start and more speed for the same lever (pull over the
    // body's mass, against the body's idle drag). Three and four driven axles
    // make up for the bigger wheels' weaker pull; the masses set the quickness
    // and keep each wheel's grip well above its pull. Radii sit a little over a
    // whole number of m/s at the spin limit, so the speed read-out reaches the
    // garage card's figure.
    static const LocomotiveTuning kTunings[] = {
        // radius, axles, body kg, wheel kg, friction
        {0.400f, 2, 36000.0f, 3000.0f, 0.9f},  // 160, 200 kN
        {0.416f, 3, 49500.0f, 4200.0f, 0.9f},  // 165, 288 kN
        {0.429f, 3, 46000.0f, 3700.0f, 0.9f},  // 170, 280 kN
        {0.441f, 3, 42500.0f, 3400.0f, 0.9f},  // 175, 272 kN
        {0.454f, 4, 53000.0f, 3800.0f, 0.9f},  // 180, 352 kN
        {0.466f, 4, 49500.0f, 3500.0f, 0.9f},  // 185, 343 kN
        {0.479f, 4, 46500.0f, 3100.0f, 0.9f},  // 190, 334 kN
        {0.491f, 4, 43500.0f, 2900.0f, 0.9f},  // 195, 326 kN
        {0.504f, 4, 41000.0f, 2600.0f, 0.9f},  // 200, 317 kN
    };
    constexpr int kCount = static_cast<int>(std::size(kTunings));
    return index >= 0 && index < kCount ? kTunings[index] : kTunings[0];
}

BrakingModel LocomotiveBraking(int index) {
    // Metres per m/s measured from a slow, a middling and the top speed (brake;
    // panic brake from the top speed). The body's share of the train's mass
    // carries the idle drag and the wheels' share the brakes, so the heavy
    // locomotives with many wheels stop in the shortest way.
    static const BrakingModel kMeasured[] = {
        {1.90f, 1.18f}, {1.82f, 1.09f}, {1.83f, 1.10f}, {1.86f, 1.11f}, {1.81f, 1.07f},
        {1.83f, 1.08f}, {1.84f, 1.09f}, {1.87f, 1.10f}, {1.88f, 1.11f}};
    constexpr int kCount = static_cast<int>(std::size(kMeasured));
    return index >= 0 && index < kCount ? kMeasured[index] : BrakingModel{};
}

}  // namespace game
