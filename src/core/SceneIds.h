#pragma once
// The names that scene builders give and game code looks for: the tags of
// objects, the names of trigger volumes and the named points and objects that
// components find in a scene. Every part of the game spells them through these.

namespace game {

/// Object tags.
namespace Tags {
inline constexpr const char* kUntagged = "Untagged";
/// Anything the player's train must not touch (blocks, buffer stops, other trains, cars).
inline constexpr const char* kObstacle = "Obstacle";
/// The end station's trigger volume.
inline constexpr const char* kEndStation = "EndStation";
/// A start point on the player's track that releases another train.
inline constexpr const char* kAIStart = "AI_Start";
/// The collider of the player's engine.
inline constexpr const char* kEngine = "Engine";
/// The bodies of a train's other cars.
inline constexpr const char* kTrainBody = "TrainBody";
}  // namespace Tags

/// Names of the trigger volumes along a level's track.
namespace TriggerNames {
inline constexpr const char* kEndStation = "EndStationTrigger";
/// The hint volumes: each shows its hint card as the train enters.
inline constexpr const char* kBrake = "BrakeTrigger";
inline constexpr const char* kCam = "CamTrigger";
inline constexpr const char* kStation = "StationTrigger";
inline constexpr const char* kTurn = "TurnTrigger";
/// Entered above the overspeed mark, the train panic-brakes.
inline constexpr const char* kOverspeed = "OverspeedTrigger";
/// The trackside camera switches on at the first and off at the second.
inline constexpr const char* kCamEffect = "CamEffectTrigger";
inline constexpr const char* kCamEffectOff = "CamEffectTriggerOFF";
/// The toy railway's tappable signal (its volume halts trains while it is red).
inline constexpr const char* kSignal = "Signal";
/// The toy railway's finish: a train whose last car crosses it has arrived.
inline constexpr const char* kFinish = "Finish";
}  // namespace TriggerNames

/// Names of objects that components find in a scene.
namespace ObjectNames {
inline constexpr const char* kMainCamera = "Main Camera";
/// The player's locomotive inside its train.
inline constexpr const char* kTrainEngine = "TrainEngine";
/// The camera targets riding with the locomotive: chase, cab, side and top views.
inline constexpr const char* kCamPos = "CamPos";
inline constexpr const char* kDriverPos = "DriverPos";
inline constexpr const char* kSidePos = "SidePos";
inline constexpr const char* kTopPos = "TopPos";
/// The crash effect's template.
inline constexpr const char* kExplosion = "Explosion";
/// The markers at the front and at the back of a toy-train car.
inline constexpr const char* kFrontdir = "Frontdir";
inline constexpr const char* kBackdir = "Backdir";
/// The part of a toy train (a fragment of its name) that sets off the first-signal hint.
inline constexpr const char* kCapsule = "Capsule";
}  // namespace ObjectNames

}  // namespace game
