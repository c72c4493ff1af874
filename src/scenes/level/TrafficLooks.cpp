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
    // A soft glow round it, larger still from afar, so the aspect reads at a glance by day and by night.
    auto glow = engine::Material::Unlit(Vec4(glm::min(colour * 1.1f + Vec3(0.15f), Vec3(1.0f)), 0.35f));
    glow->fog = false;
    glow->transparent = true;
    GameObject* halo = scene.CreateObject(name + "Glow", lamp);
    halo->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, -0.1f));
    halo->AddComponent<engine::MeshRenderer>(
            MeshBuilder::Merge({{MeshBuilder::Sphere(0.85f, 16, 10), At(Vec3(0.0f), Vec3(1.0f, 1.0f, 0.2f)), Vec4(1.0f)}}), glow)
        ->SetBeaconPixels(kSignalGlowPixels);
    auto* light = scene.CreateObject(name + "Light", lamp)->AddComponent<engine::Light>(engine::LightType::Point);
    light->SetColour(colour);
    light->SetIntensity(1.5f);
    light->SetRange(8.0f);
    return lamp;
}

namespace {

/// The parts of `text` (digits) in seven-segment strokes `height` tall, centred on
/// `centre` in the board's face plane (z), in `colour`.
void AddFigure(std::vector<MeshBuilder::Part>& parts, const std::string& text, float height, const Vec3& centre,
               const Vec4& colour) {
    // Segments a–g: top, top right, bottom right, bottom, bottom left, top left, middle.
    static const unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const float w = 0.55f * height;   // a digit's width
    const float t = 0.16f * height;   // a stroke's thickness
    const float gap = 0.22f * height;
    const float total = static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        const unsigned char on = kSegments[text[i] - '0'];
        const float x = centre.x - 0.5f * total + static_cast<float>(i) * (w + gap) + 0.5f * w;
        const float half = 0.5f * height;
        const struct {
            float dx, dy;
            bool across;
        } segment[7] = {{0, half - 0.5f * t, true},  {0.5f * w - 0.5f * t, 0.25f * height, false},
                        {0.5f * w - 0.5f * t, -0.25f * height, false}, {0, -half + 0.5f * t, true},
                        {-0.5f * w + 0.5f * t, -0.25f * height, false}, {-0.5f * w + 0.5f * t, 0.25f * height, false},
                        {0, 0, true}};
        for (int k = 0; k < 7; ++k) {
            if ((on & (1u << k)) == 0) continue;
            const Vec3 size = segment[k].across ? Vec3(w, t, 0.03f) : Vec3(t, half, 0.03f);
            parts.push_back({MeshBuilder::Box(size), At(Vec3(x + segment[k].dx, centre.y + segment[k].dy, centre.z)), colour});
        }
    }
}

}  // namespace

void SpeedBoard(engine::Scene& scene, GameObject* parent, int speed, bool warning, bool hard) {
    const Vec4 black(0.08f, 0.08f, 0.10f, 1.0f);
    const Vec4 rim = hard ? Vec4(0.86f, 0.12f, 0.10f, 1.0f) : black;
    const float y = 3.0f;  // the face's centre, below the signal heads
    const std::string figure = std::to_string(speed);
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Cylinder(0.08f, y, 8), At(Vec3(0, 0.5f * y, 0.08f)), Vec4(0.55f, 0.57f, 0.60f, 1.0f)},
    };
    if (warning) {
        // A triangle point down: stacked bars narrowing towards the bottom, on a black one a little larger.
        for (int pass = 0; pass < 2; ++pass) {
            const float grow = pass == 0 ? (hard ? 0.2f : 0.12f) : 0.0f;
            const Vec4 colour = pass == 0 ? rim : Vec4(0.98f, 0.80f, 0.12f, 1.0f);
            const int rows = 12;
            for (int r = 0; r < rows; ++r) {
                const float f = (static_cast<float>(r) + 0.5f) / static_cast<float>(rows);
                const float width = (1.5f + 2.0f * grow) * f;
                parts.push_back({MeshBuilder::Box(Vec3(width, (1.3f + 2.0f * grow) / rows + 0.01f, 0.06f)),
                                 At(Vec3(0, y - 0.65f - grow + (1.3f + 2.0f * grow) * f, pass == 0 ? 0.0f : -0.04f)),
                                 colour});
            }
        }
        AddFigure(parts, figure, figure.size() > 2 ? 0.34f : 0.46f, Vec3(0, y + 0.22f, -0.09f), black);
    } else {
        const float grow = hard ? 0.16f : 0.0f;
        parts.push_back({MeshBuilder::Box(Vec3(1.2f + grow, 1.0f + grow, 0.06f)), At(Vec3(0, y, 0.0f)), rim});
        parts.push_back({MeshBuilder::Box(Vec3(1.06f, 0.86f, 0.06f)), At(Vec3(0, y, -0.04f)), Vec4(0.97f, 0.97f, 0.95f, 1.0f)});
        AddFigure(parts, figure, figure.size() > 2 ? 0.4f : 0.55f, Vec3(0, y, -0.09f), black);
    }
    AddMesh(scene, warning ? "SpeedWarningBoard" : "SpeedBoard", parent, MeshBuilder::Merge(parts), Vec4(1.0f));
}

void PlatformBoard(engine::Scene& scene, GameObject* parent, int platform, int way) {
    const Vec4 blue(0.10f, 0.28f, 0.62f, 1.0f), white(0.97f, 0.97f, 0.95f, 1.0f);
    const float y = 4.0f;  // the face's centre: a big board, seen from far off
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Cylinder(0.12f, y, 8), At(Vec3(0, 0.5f * y, 0.1f)), Vec4(0.55f, 0.57f, 0.60f, 1.0f)},
        {MeshBuilder::Box(Vec3(3.2f, 1.8f, 0.08f)), At(Vec3(0, y, 0.0f)), white},
        {MeshBuilder::Box(Vec3(3.04f, 1.64f, 0.06f)), At(Vec3(0, y, -0.05f)), blue},
    };
    AddFigure(parts, std::to_string(platform), 1.2f, Vec3(-0.75f, y, -0.1f), white);
    // The arrow: a shaft and two strokes of its head, turned to the way.
    const float turn = way < 0 ? 90.0f : (way > 0 ? -90.0f : 0.0f);
    const engine::Mat4 arrow = glm::rotate(At(Vec3(0.75f, y, -0.1f)), glm::radians(turn), Vec3(0, 0, 1));
    parts.push_back({MeshBuilder::Box(Vec3(0.2f, 1.05f, 0.03f)), arrow, white});
    for (const float side : {-1.0f, 1.0f}) {
        parts.push_back({MeshBuilder::Box(Vec3(0.2f, 0.56f, 0.03f)),
                         arrow * glm::rotate(At(Vec3(side * 0.16f, 0.36f, 0.0f)), glm::radians(side * 40.0f), Vec3(0, 0, 1)),
                         white});
    }
    AddMesh(scene, "PlatformBoard", parent, MeshBuilder::Merge(parts), Vec4(1.0f));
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
