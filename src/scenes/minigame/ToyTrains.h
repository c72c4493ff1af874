#pragma once
// The three toy-train templates, "SmallTrain" (an engine and two cars),
// "LargeTrain" (an engine and four) and "VeryLongTrain" (an engine and seven):
// paper-craft cars in bright liveries. Every car is named with "TrainEngine"
// (the engine "TrainEngine", the others "TrainEngine1" …), has its "Frontdir"
// and "Backdir" markers, one solid collider on a kinematic body and a body
// volume tagged "TrainBody" a little smaller than the car (so that an engine
// never touches its own train's bodies); the engine's collider is its part
// named "Capsule" (the cab) and it carries the train's car list and sound; the
// last car is marked the last. A rail guide keeps each car on the board's rails.

#include <memory>
#include <string>

#include "minigame/ToyCars.h"
#include "platform/core/Component.h"
#include "minigame/RailGuide.h"

namespace engine {
class Engine;
}

namespace game {

namespace ToyTrains {

inline constexpr const char* kSmall = "SmallTrain";
inline constexpr const char* kLarge = "LargeTrain";
inline constexpr const char* kVeryLong = "VeryLongTrain";

/// Distance between the middles of two cars, body length and wheelbase half.
inline constexpr float kCarSpacing = ToyCars::kSpacing;
inline constexpr float kCarLength = ToyCars::kLength;

/// Cars in a train of each kind.
int Cars(const std::string& kind);
/// Length from the engine's front to the last car's back.
float Length(const std::string& kind);

/// Registers the three templates with the engine's resources.
void Register(engine::Engine& engine);

}  // namespace ToyTrains

}  // namespace game
