/*
 * Helpers for turning meshes, colours and matrices into drawn objects and for lighting a scene.
 * AddMesh draws through the material from Paint and puts the colour on the renderer, so
 * differently tinted objects still share one material. BuildSky fills the scene's render settings
 * and then links them to the light it creates.
 */
#include "scenes/kit/Paint.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace game::kit {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

// Created on the first call and kept from then on; a change to the returned material shows on
// everything drawn with it.
engine::MaterialPtr Paint() {
    static const engine::MaterialPtr paint = engine::Material::Lit(Vec4(1.0f));
    return paint;
}

engine::MaterialPtr Glow(const Vec3& colour) {
    auto m = engine::Material::Lit(Vec4(colour, 1.0f));
    m->emissive = colour;
    return m;
}

GameObject* AddMesh(engine::Scene& scene, const std::string& name, GameObject* parent, engine::MeshPtr mesh,
                    const Vec4& colour, bool shadow) {
    GameObject* g = scene.CreateObject(name, parent);
    auto* r = g->AddComponent<engine::MeshRenderer>(std::move(mesh), Paint());
    r->SetColour(colour);
    r->SetCastsBlobShadow(shadow);
    return g;
}

engine::Mat4 At(const Vec3& position) { return glm::translate(engine::Mat4(1.0f), position); }

// The scale applies first, so the position stays unscaled: with size 2 and position 3 along x, a
// point at 0.5 lands at 4.
engine::Mat4 At(const Vec3& position, const Vec3& size) { return glm::scale(At(position), size); }

engine::Light* BuildSky(engine::Scene& scene, const SkyLook& look) {
    engine::RenderSettings& settings = scene.Extension<engine::RenderSettings>();
    settings.fogStart = look.fogStart;
    settings.fogEnd = look.fogEnd;
    settings.fogColour = look.fogColour;
    settings.skyHorizon = look.skyHorizon;
    settings.skyTop = look.skyTop;
    settings.ambientSky = look.ambientSky;
    settings.ambientGround = look.ambientGround;
    GameObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles(look.sunAngles);
    auto* light = sun->AddComponent<engine::Light>(engine::LightType::Directional);
    light->SetColour(look.sunColour);
    light->SetIntensity(look.sunIntensity);
    settings.sun = light;
    return light;
}

}  // namespace game::kit
