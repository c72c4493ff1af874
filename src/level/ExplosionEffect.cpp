/*
 * Builds a cluster of balls under a root object, then swells them by age until the root is
 * destroyed. RegisterTemplate hands BuildExplosion to the engine's resources, and the builder adds
 * the component whose Update walks the root's children. Both sides take every third child by index
 * as smoke, so the children must stay in creation order and be puffs only.
 */
#include "level/ExplosionEffect.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace game {

using engine::Vec3;
using engine::Vec4;

namespace {

constexpr int kPuffs = 9;

void BuildExplosion(engine::GameObject& root) {
    engine::Scene& scene = root.GetScene();
    static const engine::MeshPtr ball = engine::MeshBuilder::Sphere(1.0f, 12, 8, false);
    auto fire = engine::Material::Unlit(Vec4(1.0f, 0.55f, 0.12f, 1.0f));
    auto smoke = engine::Material::Lit(Vec4(0.35f, 0.33f, 0.32f, 1.0f));
    for (int i = 0; i < kPuffs; ++i) {
        // 2.4 radians is about 137.5 degrees, so the nine puffs spread round the circle and no two
        // share a bearing.
        const float a = static_cast<float>(i) * 2.4f;
        engine::GameObject* puff = scene.CreateObject("Puff" + std::to_string(i), &root);
        puff->GetTransform().SetLocalPosition(Vec3(std::cos(a) * 0.8f, 0.6f + 0.25f * static_cast<float>(i % 3),
                                                   std::sin(a) * 0.8f));
        puff->GetTransform().SetLocalScale(Vec3(0.3f));
        puff->AddComponent<engine::MeshRenderer>(ball, i % 3 == 2 ? smoke : fire);
    }
    root.AddComponent<ExplosionEffect>();
}

}  // namespace

void ExplosionEffect::RegisterTemplate(engine::Engine& engine) {
    engine.GetResources().RegisterTemplate(kTemplateName, &BuildExplosion);
}

void ExplosionEffect::Update() {
    age_ += GetEngine().Clock().DeltaTime();
    const float t = static_cast<float>(age_ / kSeconds);
    if (t >= 1.0f) {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    int i = 0;
    for (engine::Transform* puff : GetTransform().Children()) {
        // At t = 0 this is 0.3, the scale the puffs were built with, so nothing jumps. The square
        // root makes the growth fastest at first: at t = 0.25 a fire ball is 1.29 and a smoke ball
        // 1.73.
        const float size = 0.3f + 2.2f * std::sqrt(t) * (i % 3 == 2 ? 1.3f : 1.0f - 0.4f * t);
        puff->SetLocalScale(Vec3(size));
        const Vec3 p = puff->LocalPosition();
        puff->SetLocalPosition(Vec3(p.x * 1.01f, p.y + 1.5f * static_cast<float>(GetEngine().Clock().DeltaTime()), p.z * 1.01f));
        ++i;
    }
}

}  // namespace game
