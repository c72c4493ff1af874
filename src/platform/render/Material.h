#pragma once
// How a surface looks: a colour or a texture (times the colour), lit by the sun,
// the ambient term and the scene's lamps or drawn unlit, fogged or not, with an
// emissive glow (lamps, lit windows). Shared by pointer; renderers that use the
// same mesh and the same material are drawn together in one instanced batch.

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace engine {

struct Material {
    /// Base colour (0–1, alpha used only when `transparent`).
    Vec4 colour{1.0f};
    /// Optional picture multiplied with the colour (the mesh's uvs).
    TexturePtr texture;
    /// Shaded by the lights; unlit surfaces show their colour as is.
    bool lit = true;
    /// Fades into the fog colour with distance.
    bool fog = true;
    /// Added after lighting (0–1 per channel): glows without a light.
    Vec3 emissive{0.0f};
    /// Alpha-blended, drawn after the opaque surfaces without writing depth.
    bool transparent = false;
    /// With `transparent`: adds its colour (times alpha) to what lies under it,
    /// as light laid on a surface does; fog fades it to nothing.
    bool additive = false;
    /// Both sides drawn (thin canopies, leaves).
    bool doubleSided = false;

    static std::shared_ptr<Material> Lit(const Vec4& colour);
    static std::shared_ptr<Material> Unlit(const Vec4& colour);
    static std::shared_ptr<Material> Textured(TexturePtr texture, bool lit = true);
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
