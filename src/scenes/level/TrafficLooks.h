#pragma once
// The meshes of the traffic layer, in the level's low-poly style: signal posts
// and their lamps, boards, works that close a line, other trains and cars (track
// and platforms come from the kit, buffer stops from the level world).

#include <string>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Light;
class Scene;
}  // namespace engine

namespace game {

namespace TrafficLooks {

/// The signal's post and head (a dark plate with a white rim, hooded lamp
/// glasses at kSignalRedHeight and kSignalGreenHeight); the lit lamps are made by SignalLamp.
void SignalPost(engine::Scene& scene, engine::GameObject* parent);
/// A lit lamp of the signal head at `height`: a glowing lens and a soft glow round
/// it that show from afar by day and by night at every quality (drawn past the
/// draw distance, without fog, at least kSignalLampPixels and kSignalGlowPixels
/// tall) and a small point light.
engine::GameObject* SignalLamp(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                               const engine::Vec3& colour, float height);
/// A lamp's look, shared by lamps of one colour and size: a domed lens of
/// `radius` and a soft glow round it, lit whatever the light and the air.
struct LampLook {
    engine::MeshPtr lens, halo;
    engine::MaterialPtr lensPaint, haloPaint;
    float haloBehind = 0.0f;  ///< how far behind the lens the glow stands, metres
};
LampLook MakeLamp(const engine::Vec3& colour, float radius);
/// A lamp `name` of `look` facing −z, drawn without fog at least `lampPixels`
/// tall however far, its glow at least `glowPixels` (no light of its own).
engine::GameObject* AddLamp(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            const LampLook& look, float lampPixels, float glowPixels);
/// Heights of the signal's lamps over the ground, metres.
inline constexpr float kSignalRedHeight = 6.2f;
inline constexpr float kSignalGreenHeight = 5.1f;
/// The least height in pixels a lit signal lamp shows at, however far, and its glow round it.
inline constexpr float kSignalLampPixels = 13.0f;
inline constexpr float kSignalGlowPixels = 30.0f;
/// A speed board on its post, its face towards the coming driver (−z): the
/// limit's board (a white panel with a black rim) or its warning board (a
/// yellow triangle, point down), each with the limit's figure in black; a
/// limit that must be kept (`hard`) has a red rim instead.
void SpeedBoard(engine::Scene& scene, engine::GameObject* parent, int speed, bool warning, bool hard = false);
/// A station's platform board on its post before the points, its face towards
/// the coming driver (−z): a blue panel with the platform's number in white and
/// a white arrow the way to it (`way` −1 left, 0 straight on, +1 right).
void PlatformBoard(engine::Scene& scene, engine::GameObject* parent, int platform, int way);

/// Works that close a line (the look of a "block" obstacle), in the line's frame
/// with trains coming from −z. The wagon mesh fills kWorksSize: a spoil heap
/// over the rails and a yellow works wagon loaded with spoil behind it.
engine::MeshPtr WorksWagonMesh();
/// A barrier across the line (two beams in red and white stripes,
/// kWorksBarrierWidth wide) with a "LINE CLOSED" board over it, facing −z.
engine::MeshPtr WorksBarrierMesh();
/// The barrier's red lamps along its upper beam and their red light.
void WorksLamps(engine::Scene& scene, engine::GameObject* parent, const LampLook& look);
inline constexpr engine::Vec3 kWorksSize{2.6f, 2.4f, 10.0f};
inline constexpr float kWorksBarrierWidth = 3.6f;
inline constexpr float kWorksLampHeight = 1.55f;
inline constexpr float kWorksLampRadius = 0.13f;
inline constexpr engine::Vec3 kWorksLampColour{1.0f, 0.1f, 0.06f};
inline constexpr float kWorksLampPixels = 5.0f;
inline constexpr float kWorksGlowPixels = 12.0f;
/// How far before the works' front the barrier stands, metres.
inline constexpr float kWorksBarrierBefore = 5.0f;

/// A locomotive (front towards +z) and `coaches` coaches behind it, each 12 m; colliders not included.
void TrafficTrain(engine::Scene& scene, engine::GameObject* parent, int coaches, const engine::Vec4& colour);
/// A road car (front towards +z), about 4.2 m long.
void Car(engine::Scene& scene, engine::GameObject* parent, const engine::Vec4& colour);
/// An alarm lamp on a car: a red light and the glowing bulb that shows while the light is on.
engine::Light* AlarmLamp(engine::Scene& scene, engine::GameObject* parent, const engine::Vec3& localPosition, bool on);

/// Length of a traffic train of `coaches` coaches, metres.
float TrafficTrainLength(int coaches);
inline constexpr float kTrafficCarLength = 12.0f;
inline constexpr float kTrafficCarWidth = 2.8f;
inline constexpr float kTrafficCarHeight = 3.6f;

}  // namespace TrafficLooks

}  // namespace game
