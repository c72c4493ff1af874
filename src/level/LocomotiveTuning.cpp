#include "level/LocomotiveTuning.h"

#include <algorithm>
#include <cmath>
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

float LocomotiveTuning::WheelDrag(int coachWheels, float coachWheelMass, float angularDrag) const {
    // A spinning wheel's angular drag holds it back like a linear drag on half its
    // mass (a disc's inertia is half its mass at its rim); the rest is what the
    // wheels lose running on the rails.
    constexpr float kRunning = 230.0f;
    const float wheels = static_cast<float>(DrivenWheels()) * wheelMass + static_cast<float>(coachWheels) * coachWheelMass;
    return 0.5f * wheels * angularDrag + kRunning;
}

float LocomotiveTuning::SteadySpeed(float lever, float gradePull) const {
    const float l = std::clamp(lever, 0.0f, 1.0f);
    const float resistance = bodyMass * (1.0f - l) + trainDrag;
    return resistance > 0.0f ? std::clamp((l * Pull() - gradePull) / resistance, 0.0f, TopSpeed()) : TopSpeed();
}

float LocomotiveTuning::LeverFor(float speed, float gradePull) const {
    if (speed <= 0.0f) return 0.0f;
    if (speed >= TopSpeed()) return 1.0f;
    // speed · (bodyMass · (1 − L) + trainDrag) + gradePull = L · Pull, solved for L.
    return std::clamp((speed * (bodyMass + trainDrag) + gradePull) / (Pull() + speed * bodyMass), 0.0f, 1.0f);
}

float LocomotiveTuning::GradePull(float trainMass, float grade) {
    // The weight's share along the rails: sin of the climb's angle.
    constexpr float kGravity = 9.81f;
    return trainMass * kGravity * grade / std::sqrt(1.0f + grade * grade);
}

LocomotiveTuning TuningOf(int index) {
    // Each dearer locomotive is a step up from the one before: a higher top
    // speed, a quicker start and more speed for the same lever. Three and four
    // driven axles make up for the bigger wheels' weaker pull; the wheels' mass
    // keeps each one's grip well above its pull and sets the quickness (the
    // wheels' spin counts too); the body stays a quarter of the coaches' drag
    // (the lever's even response, see the header) and the coaches' drag sets
    // the full lever's speed a fifth over the top speed. Radii put the spin limit
    // 0.6 m/s over a whole number of m/s: the train runs about 1 % slower than
    // its wheels' rims (they sit a little into the rail bed under their weight),
    // and the speed read-out still reaches the garage card's figure.
    static const LocomotiveTuning kTunings[] = {
        // radius, axles, body kg, wheel kg, friction, coaches' drag kg/s
        {0.4075f, 2, 1410.0f, 8190.0f, 0.9f, 5020.0f},  // 160, 196 kN
        {0.4200f, 3, 1970.0f, 9340.0f, 0.9f, 7090.0f},  // 165, 286 kN
        {0.4325f, 3, 1850.0f, 8710.0f, 0.9f, 6680.0f},  // 170, 277 kN
        {0.4450f, 3, 1750.0f, 8120.0f, 0.9f, 6310.0f},  // 175, 270 kN
        {0.4575f, 4, 2210.0f, 8490.0f, 0.9f, 7960.0f},  // 180, 350 kN
        {0.4700f, 4, 2090.0f, 7990.0f, 0.9f, 7540.0f},  // 185, 340 kN
        {0.4825f, 4, 1980.0f, 7510.0f, 0.9f, 7160.0f},  // 190, 332 kN
        {0.4950f, 4, 1890.0f, 7070.0f, 0.9f, 6800.0f},  // 195, 323 kN
        {0.5075f, 4, 1790.0f, 6650.0f, 0.9f, 6470.0f},  // 200, 315 kN
    };
    constexpr int kCount = static_cast<int>(std::size(kTunings));
    return index >= 0 && index < kCount ? kTunings[index] : kTunings[0];
}

BrakingModel LocomotiveBraking(int index) {
    // Metres per m/s measured from a slow, a middling and the top speed (brake;
    // panic brake from the top speed). The wheels carry the brakes: the heavier
    // the locomotive's wheels against the whole train, the shorter its way.
    static const BrakingModel kMeasured[] = {
        {2.64f, 1.06f}, {2.50f, 1.00f}, {2.52f, 1.01f}, {2.54f, 1.02f}, {2.46f, 0.98f},
        {2.49f, 0.99f}, {2.49f, 0.99f}, {2.51f, 0.99f}, {2.53f, 1.00f}};
    constexpr int kCount = static_cast<int>(std::size(kMeasured));
    return index >= 0 && index < kCount ? kMeasured[index] : BrakingModel{};
}

}  // namespace game
