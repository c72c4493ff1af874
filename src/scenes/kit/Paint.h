#pragma once
// Painting and adding the meshes of every scene in the game's low-poly look:
// one lit white material for all vertex- and object-coloured meshes (so equal
// meshes draw in one batch), glowing materials for lamps, and the sun and sky.

#include <string>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Light;
class Scene;
}  // namespace engine

namespace game::kit {

/// The one lit white material of the coloured meshes (shared by every scene).
engine::MaterialPtr Paint();
/// A lit material glowing in `colour` (lamp glass, bulbs); a new one each call.
engine::MaterialPtr Glow(const engine::Vec3& colour);

/// A new object `name` under `parent` (the scene's root when null) drawing `mesh`
/// with Paint() in `colour`, casting a blob shadow when `shadow`.
engine::GameObject* AddMesh(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                            engine::MeshPtr mesh, const engine::Vec4& colour, bool shadow = false);

/// The translation to `position` (for the parts of a merged mesh).
engine::Mat4 At(const engine::Vec3& position);
/// The translation to `position` scaled by `size` (a unit box or sphere part).
engine::Mat4 At(const engine::Vec3& position, const engine::Vec3& size);

/// The light and air of an outdoor scene; the defaults are a driving level's.
struct SkyLook {
    float fogStart = 120.0f;
    float fogEnd = 650.0f;
    engine::Vec3 fogColour{0.78f, 0.86f, 0.93f};
    engine::Vec3 skyHorizon{0.80f, 0.88f, 0.95f};
    engine::Vec3 skyTop{0.25f, 0.50f, 0.88f};
    engine::Vec3 ambientSky{0.55f, 0.60f, 0.68f};
    engine::Vec3 ambientGround{0.36f, 0.34f, 0.30f};
    engine::Vec3 sunAngles{48.0f, -35.0f, 0.0f};  ///< Euler degrees of the "Sun" object
    engine::Vec3 sunColour{1.0f, 0.95f, 0.84f};
    float sunIntensity = 1.05f;
};

/// Sets the scene's fog, sky and ambient light and adds the directional light
/// "Sun" (the scene's sun for shading and shadows). Returns the light.
engine::Light* BuildSky(engine::Scene& scene, const SkyLook& look = {});

}  // namespace game::kit
