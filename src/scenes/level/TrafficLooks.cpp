#include "scenes/level/TrafficLooks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/kit/Paint.h"
#include "level/LampGlow.h"

namespace game::TrafficLooks {

using engine::GameObject;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

using kit::AddMesh;
using kit::At;
using kit::Glow;

namespace {

const Vec4 kDark{0.18f, 0.19f, 0.21f, 1.0f};
const Vec4 kGlass{0.25f, 0.35f, 0.45f, 1.0f};

/// A thin disc facing along z (a lamp's glass).
MeshPtr Disc(float radius) {
    return MeshBuilder::Merge({{MeshBuilder::Cylinder(radius, 0.05f, 14),
                                glm::mat4_cast(glm::angleAxis(engine::kPi * 0.5f, Vec3(1, 0, 0))), Vec4(1.0f)}});
}

}  // namespace

void SignalPost(engine::Scene& scene, GameObject* parent) {
    const float headY = 0.5f * (kSignalRedHeight + kSignalGreenHeight);
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Cylinder(0.12f, headY, 10), At(Vec3(0, 0.5f * headY, 0.1f)), Vec4(0.55f, 0.57f, 0.60f, 1.0f)},
        // A white rim round the dark plate reads against the sky and the hills.
        {MeshBuilder::Box(Vec3(1.46f, 2.6f, 0.08f)), At(Vec3(0, headY, 0.02f)), Vec4(0.95f, 0.95f, 0.93f, 1.0f)},
        {MeshBuilder::Box(Vec3(1.22f, 2.36f, 0.16f)), At(Vec3(0, headY, -0.05f)), kDark},
        {MeshBuilder::Box(Vec3(0.9f, 0.15f, 0.9f)), At(Vec3(0, 0.05f, 0.1f)), Vec4(0.6f, 0.6f, 0.6f, 1.0f)},
    };
    for (float y : {kSignalRedHeight, kSignalGreenHeight}) {
        parts.push_back({MeshBuilder::Box(Vec3(1.0f, 0.08f, 0.4f)), At(Vec3(0, y + 0.48f, -0.3f)), kDark});  // the hood
    }
    AddMesh(scene, "SignalPost", parent, MeshBuilder::Merge(parts), Vec4(1.0f));
    // Dark glass of both lamps; a lit lamp covers its own.
    for (float y : {kSignalRedHeight, kSignalGreenHeight}) {
        AddMesh(scene, "LampGlass", parent, Disc(0.4f), Vec4(0.08f, 0.08f, 0.09f, 1.0f))
            ->GetTransform()
            .SetLocalPosition(Vec3(0, y, -0.15f));
    }
}

GameObject* SignalLamp(engine::Scene& scene, GameObject* parent, const std::string& name, const Vec3& colour,
                       float height) {
    GameObject* lamp = scene.CreateObject(name, parent);
    lamp->GetTransform().SetLocalPosition(Vec3(0, height, -0.2f));
    // A domed lens, lit whatever the light and the air: what the driver reads from afar.
    auto lens = engine::Material::Unlit(Vec4(glm::min(colour * 1.1f + Vec3(0.08f), Vec3(1.0f)), 1.0f));
    lens->fog = false;
    auto* renderer = lamp->AddComponent<engine::MeshRenderer>(
        MeshBuilder::Merge({{MeshBuilder::Sphere(0.4f, 16, 10), At(Vec3(0.0f), Vec3(1.0f, 1.0f, 0.45f)), Vec4(1.0f)}}),
        lens);
    renderer->SetBeaconPixels(kSignalLampPixels);
    auto* light = scene.CreateObject(name + "Light", lamp)->AddComponent<engine::Light>(engine::LightType::Point);
    light->SetColour(colour);
    light->SetIntensity(1.5f);
    light->SetRange(8.0f);
    return lamp;
}

float TrafficTrainLength(int coaches) { return kTrafficCarLength * static_cast<float>(coaches + 1) + 0.6f * coaches; }

void TrafficTrain(engine::Scene& scene, GameObject* parent, int coaches, const Vec4& colour) {
    const float h = kTrafficCarHeight;
    const float w = kTrafficCarWidth;
    const float l = kTrafficCarLength;
    const Vec4 roof = glm::mix(colour, Vec4(0.9f, 0.9f, 0.9f, 1.0f), 0.45f);
    AddMesh(scene, "Locomotive", parent,
            MeshBuilder::Merge({
                {MeshBuilder::Box(Vec3(w, h - 1.0f, l - 2.5f)), At(Vec3(0, 0.5f + 0.5f * h, -1.25f)), colour},
                {MeshBuilder::Box(Vec3(w * 0.9f, h - 1.6f, 2.4f)), At(Vec3(0, 0.2f + 0.5f * h, l * 0.5f - 1.3f)), colour},
                {MeshBuilder::Box(Vec3(w + 0.02f, 0.8f, 1.6f)), At(Vec3(0, h - 0.3f, l * 0.5f - 3.6f)), kGlass},
                {MeshBuilder::Box(Vec3(w * 0.92f, 0.15f, l - 2.5f)), At(Vec3(0, h + 0.05f, -1.25f)), roof},
                {MeshBuilder::Box(Vec3(w * 0.8f, 0.7f, l)), At(Vec3(0, 0.55f, 0)), kDark},
                {MeshBuilder::Box(Vec3(0.5f, 0.3f, 0.1f)), At(Vec3(0, 1.7f, l * 0.5f + 0.01f)), Vec4(1.0f, 0.95f, 0.7f, 1.0f)},
            }),
            Vec4(1.0f), true);
    for (int i = 1; i <= coaches; ++i) {
        const float z = -static_cast<float>(i) * (l + 0.6f);
        GameObject* coach = AddMesh(scene, "Coach" + std::to_string(i), parent,
                                    MeshBuilder::Merge({
                                        {MeshBuilder::Box(Vec3(w, h - 1.0f, l)), At(Vec3(0, 0.5f + 0.5f * h, 0)), colour},
                                        {MeshBuilder::Box(Vec3(w + 0.02f, 0.8f, l - 2.0f)), At(Vec3(0, h - 0.4f, 0)), kGlass},
                                        {MeshBuilder::Box(Vec3(w * 0.92f, 0.2f, l)), At(Vec3(0, h + 0.05f, 0)), roof},
                                        {MeshBuilder::Box(Vec3(w * 0.8f, 0.7f, l - 1.0f)), At(Vec3(0, 0.55f, 0)), kDark},
                                    }),
                                    Vec4(1.0f), true);
        coach->GetTransform().SetLocalPosition(Vec3(0, 0, z));
    }
}

void Car(engine::Scene& scene, GameObject* parent, const Vec4& colour) {
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Box(Vec3(1.8f, 0.75f, 4.2f)), At(Vec3(0, 0.75f, 0)), colour},
        {MeshBuilder::Box(Vec3(1.6f, 0.6f, 2.2f)), At(Vec3(0, 1.42f, -0.2f)), colour},
        {MeshBuilder::Box(Vec3(1.62f, 0.42f, 2.0f)), At(Vec3(0, 1.42f, -0.2f)), kGlass},
    };
    for (float x : {-0.8f, 0.8f}) {
        for (float z : {-1.35f, 1.35f}) {
            parts.push_back({MeshBuilder::Cylinder(0.34f, 0.25f, 12), At(Vec3(x, 0.34f, z)) *
                                                                          glm::mat4_cast(glm::angleAxis(engine::kPi * 0.5f, Vec3(0, 0, 1))),
                             kDark});
        }
    }
    AddMesh(scene, "CarBody", parent, MeshBuilder::Merge(parts), Vec4(1.0f), true);
}

engine::Light* AlarmLamp(engine::Scene& scene, GameObject* parent, const Vec3& localPosition, bool on) {
    GameObject* lamp = scene.CreateObject("AlarmLamp", parent);
    lamp->GetTransform().SetLocalPosition(localPosition);
    auto* bulb = lamp->AddComponent<engine::MeshRenderer>(MeshBuilder::Sphere(0.16f, 10, 6), Glow(Vec3(1.0f, 0.15f, 0.1f)));
    auto* light = scene.CreateObject("AlarmLight", lamp)->AddComponent<engine::Light>(engine::LightType::Point);
    light->SetColour(Vec3(1.0f, 0.2f, 0.1f));
    light->SetIntensity(1.4f);
    light->SetRange(6.0f);
    light->SetEnabled(on);
    auto* glow = lamp->AddComponent<LampGlow>();
    glow->light = light;
    glow->bulb = bulb;
    return light;
}

}  // namespace game::TrafficLooks
