#pragma once
// The nine locomotives of the garage and their coaches as low-poly meshes made
// by code: steam engines with chimney and boiler, diesel hood and cab units,
// electrics with pantographs, a streamlined high-speed nose and a shunter, each
// in its own livery. Meshes are in the car's frame: x right, y up, z forward,
// the origin at the car body's centre `kBodyCentreHeight` above the rails.

#include <string>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace game {

struct Livery {
    engine::Vec4 body;
    engine::Vec4 trim;    ///< stripes, frames, cab
    engine::Vec4 roof;
    engine::Vec4 detail;  ///< chimney, pantographs, buffers
    engine::Vec4 coach;
    engine::Vec4 coachTrim;
};

class LocomotiveLooks {
public:
    static constexpr int kCount = 9;
    /// Height of a car body's centre above the rails, metres.
    static constexpr float kBodyCentreHeight = 0.9f;
    /// Length of every car's shell, metres (cars stand kCarLength + gap apart).
    static constexpr float kCarLength = 9.6f;
    /// Width of the shells, metres.
    static constexpr float kCarWidth = 2.7f;

    /// Display name of locomotive `index` (0 … 8).
    static std::string Name(int index);
    static Livery LiveryOf(int index);
    /// The locomotive's shell (vertex colours; draw with a white lit material).
    static engine::MeshPtr Locomotive(int index);
    /// A coach in the locomotive's colours, windows along both sides.
    static engine::MeshPtr Coach(int index);
    /// One wheel, its axle along x.
    static engine::MeshPtr Wheel(float radius);
    /// A sliding door panel (for the coaches' door animation).
    static engine::MeshPtr DoorPanel();
    /// The one lit white material of the level's coloured meshes (shared, so equal meshes draw in one batch).
    static engine::MaterialPtr Paint();
};

}  // namespace game
