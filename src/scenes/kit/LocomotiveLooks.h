#pragma once
// The nine locomotives of the garage and their coaches as low-poly meshes made
// by code: steam engines with chimney and boiler, diesel hood and cab units,
// electrics with pantographs, a streamlined high-speed nose and a shunter, each
// in its own livery. Meshes are in the car's frame: x right, y up, z forward,
// the origin at the car body's centre `kBodyCentreHeight` above the rails.
// Draw them with kit::Paint(). BuildModel puts a whole train together for any
// scene (a driving level dresses its physics cars with the same meshes).

#include <string>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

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
    /// Gap between two cars' shells, metres.
    static constexpr float kCarGap = 0.6f;
    /// Wheels: the car's centre to each end axle, the centre line to each wheel
    /// (metres). Their size and the locomotive's axles are its tuning's.
    static constexpr float kAxleOffset = 3.2f;
    static constexpr float kWheelOffsetX = 0.55f;

    /// Display name of locomotive `index` (0 … 8).
    static std::string Name(int index);
    /// True for the steam locomotives (they whistle; the others sound a horn).
    static bool IsSteam(int index) { return index == 0 || index == 5 || index == 8; }
    static Livery LiveryOf(int index);
    /// The locomotive's shell (vertex colours; draw with a white lit material).
    static engine::MeshPtr Locomotive(int index);
    /// A coach in the locomotive's colours, windows along both sides.
    static engine::MeshPtr Coach(int index);
    /// One wheel, its axle along x.
    static engine::MeshPtr Wheel(float radius);
    /// A sliding door panel (for the coaches' door animation).
    static engine::MeshPtr DoorPanel();

    /// A shell object "Shell" under the car `parent` drawing `mesh` (a Locomotive
    /// or Coach mesh) with its blob shadow.
    static engine::GameObject* AddShell(engine::Scene& scene, engine::GameObject* parent, engine::MeshPtr mesh);
    /// A still model of locomotive `index` and `coaches` coaches behind it (shells
    /// "Shell" and a "Wheel" each side of every axle, no physics) on a new object `name`
    /// under `parent`: its origin on the rails under the locomotive's centre, its
    /// front towards +z, the coaches "Coach1" … kCarLength + kCarGap apart behind.
    /// The locomotive's shell object is "Locomotive". Returns the new object.
    static engine::GameObject* BuildModel(engine::Scene& scene, engine::GameObject* parent, int index, int coaches = 0,
                                          const std::string& name = "Train");
};

}  // namespace game
