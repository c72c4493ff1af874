// Manual look check: renders a small showcase scene offscreen and writes it as a
// PNG (render_preview <out.png> [width height [dusk]]). Not a test: for looking at.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"

using namespace engine;

namespace {

// Builds a showcase scene in code, renders a few frames and saves the last picture. The entry
// point reads the arguments, opens a window, fills a UI draw list, adds the render system and then
// loads the scene, which runs the builder. The dusk flag is a global that the builder reads, so it
// must be set before the load. Small helpers turn 0-255 colours into floats and place a mesh in
// the world. The engine lives in an inner block so that it is destroyed before the window its
// renderer uses.
Vec4 Rgb(int r, int g, int b) { return Vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// Creates an unparented object, so position and euler angles (in degrees) are world values. The
// object is returned so that the caller can turn it further, add children or switch on a shadow.
GameObject* Place(Scene& scene, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                  const Vec3& position, const Vec3& euler = Vec3(0.0f)) {
    GameObject* g = scene.CreateObject(name);
    g->GetTransform().SetPosition(position);
    g->GetTransform().SetEulerAngles(euler);
    g->AddComponent<MeshRenderer>(mesh, material);
    return g;
}

// The scene builder receives only the scene, so this choice reaches it through a global.
bool gDusk = false;

void BuildShowcase(Scene& scene) {
    GameObject* sun = scene.CreateObject("Sun");
    // Positive pitch tips the light downwards: 42 degrees by day, a grazing 8 at dusk. Yaw 200
    // sends the dusk light towards -z, against the camera's view, while the day light comes from
    // behind the camera.
    sun->GetTransform().SetEulerAngles(gDusk ? Vec3(8, 200, 0) : Vec3(42, -35, 0));
    auto* light = sun->AddComponent<Light>(LightType::Directional);
    light->SetColour(gDusk ? Vec3(1.0f, 0.62f, 0.35f) : Vec3(1.0f, 0.93f, 0.80f));
    light->SetIntensity(0.95f);
    if (gDusk) {
        RenderSettings& look = scene.Extension<RenderSettings>();
        look.ambientSky = {0.22f, 0.22f, 0.34f};
        look.ambientGround = {0.14f, 0.12f, 0.14f};
        look.skyTop = {0.16f, 0.20f, 0.42f};
        look.skyHorizon = {0.92f, 0.58f, 0.40f};
        // Derived from the horizon colour, so it has to follow that assignment; the red channel
        // becomes 0.92 * 0.8 = 0.736.
        look.fogColour = look.skyHorizon * 0.8f;
        look.fogStart = 40.0f;
        look.fogEnd = 300.0f;
    }

    MeshPtr ground = MeshBuilder::Plane(1200, 1200, 120, 120);
    // Must come before the speckle, so that each 10 m cell's triangles can take their own shade.
    ground->MakeFlatShaded();
    MeshBuilder::Speckle(*ground, 0.06f);
    Place(scene, "Ground", ground, Material::Lit(Rgb(118, 170, 84)), {0, 0, 0});

    // Ballast bed, rails and sleepers along a gentle curve.
    std::vector<Vec3> path;
    // 61 points with the angle running from 0 to 1.2 radians. The curve starts at (0, 0, -20)
    // heading along +z and ends near (38.3, 0, 91.8); the factor 2 stretches the circle into an
    // ellipse along z.
    for (int i = 0; i <= 60; ++i) {
        const float a = static_cast<float>(i) / 60.0f * 1.2f;
        path.emplace_back(60.0f - 60.0f * std::cos(a), 0.0f, -20.0f + 60.0f * std::sin(a) * 2.0f);
    }
    MeshBuilder::ExtrudeOptions closed;
    closed.closedProfile = true;
    Place(scene, "Ballast",
          MeshBuilder::Extrude({{-2.2f, 0.0f}, {-1.5f, 0.3f}, {1.5f, 0.3f}, {2.2f, 0.0f}}, path, closed),
          Material::Lit(Rgb(150, 140, 128)), {0, 0, 0});
    const MaterialPtr steel = Material::Lit(Rgb(120, 118, 122));
    // The sideways offset sits in the profile rather than the path, so both rails follow the same
    // curve and stay 1.5 m apart between centres.
    for (float side : {-0.75f, 0.75f}) {
        std::vector<Vec2> rail = {{side - 0.04f, 0.42f}, {side - 0.04f, 0.55f}, {side + 0.04f, 0.55f},
                                  {side + 0.04f, 0.42f}};
        Place(scene, "Rail", MeshBuilder::Extrude(rail, path, closed), steel, {0, 0, 0});
    }
    auto* sleepers = scene.CreateObject("Sleepers")->AddComponent<InstancedMeshRenderer>(
        MeshBuilder::Box({2.4f, 0.14f, 0.26f}), Material::Lit(Rgb(110, 82, 60)));
    // Written as k + 1 < size because size() - 1 would wrap round for an empty path.
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        const Vec3 d = path[k + 1] - path[k];
        const float len = glm::length(d);
        // Spacing restarts at each path point. The first segment is about 2.4 m long and gets
        // sleepers at 0, 0.65, 1.3 and 1.95. A segment of zero length gets none, so the division
        // by len never sees 0.
        for (float t = 0.0f; t < len; t += 0.65f) {
            // At 0.36 m the 0.14 m thick sleeper spans 0.29 to 0.43, dipping into the ballast top
            // at 0.3 and reaching the rail foot at 0.42.
            sleepers->Add(path[k] + d * (t / len) + Vec3(0, 0.36f, 0), QuatLookRotation(d));
        }
    }

    // A little locomotive: merged parts, with a blob shadow.
    const MeshPtr body = MeshBuilder::Merge({
        {MeshBuilder::Box({2.6f, 2.2f, 9.0f}), glm::translate(Mat4(1.0f), Vec3(0, 2.0f, 0)), Rgb(200, 40, 36)},
        {MeshBuilder::Box({2.7f, 0.3f, 9.2f}), glm::translate(Mat4(1.0f), Vec3(0, 3.2f, 0)), Rgb(240, 240, 236)},
        {MeshBuilder::Box({2.3f, 0.8f, 9.4f}), glm::translate(Mat4(1.0f), Vec3(0, 0.8f, 0)), Rgb(50, 50, 56)},
        {MeshBuilder::Box({2.62f, 0.7f, 2.0f}), glm::translate(Mat4(1.0f), Vec3(0, 2.5f, 3.6f)), Rgb(60, 90, 130)},
        {MeshBuilder::Cylinder(0.35f, 0.2f, 10), glm::translate(Mat4(1.0f), Vec3(0.8f, 3.45f, -2.0f)),
         Rgb(60, 60, 60)},
    });
    GameObject* loco = Place(scene, "Loco", body, Material::Lit(Vec4(1.0f)), path[8]);
    // Faces the loco along the track, from its own path point towards the next, replacing the zero
    // rotation given by Place.
    loco->GetTransform().SetRotation(QuatLookRotation(path[9] - path[8]));
    loco->GetComponent<MeshRenderer>()->SetCastsBlobShadow(true);
    GameObject* head = scene.CreateObject("Headlight", loco);
    // Local to the loco, so the lamp follows its position and heading. The longest body part ends
    // at 4.7 m, which puts the light just in front of it.
    head->GetTransform().SetLocalPosition({0, 1.2f, 4.8f});
    // Tipped 12 degrees down from 1.2 m, the beam's axis meets the ground about 5.6 m ahead.
    head->GetTransform().SetLocalEulerAngles({12, 0, 0});
    auto* headlight = head->AddComponent<Light>(LightType::Spot);
    headlight->SetColour({1.0f, 0.95f, 0.7f});
    headlight->SetIntensity(2.5f);
    headlight->SetRange(30.0f);
    headlight->SetSpotAngle(50.0f);
    // The lamp exists in both looks, but shines only at dusk.
    headlight->SetOn(gDusk);
    auto lampGlass = Material::Unlit(Vec4(1.0f, 0.95f, 0.7f, 1.0f));
    lampGlass->emissive = Vec3(0.4f);
    GameObject* lens = scene.CreateObject("Lens", loco);
    lens->GetTransform().SetLocalPosition({0, 1.2f, 4.72f});
    lens->AddComponent<MeshRenderer>(MeshBuilder::Box({0.5f, 0.3f, 0.05f}), lampGlass);

    // Trees and houses.
    const MeshPtr crown = MeshBuilder::Cone(1.6f, 0.0f, 4.0f, 7, false);
    const MeshPtr trunk = MeshBuilder::Cylinder(0.25f, 1.4f, 6, false);
    const MaterialPtr leaves = Material::Lit(Rgb(60, 130, 64));
    const MaterialPtr bark = Material::Lit(Rgb(110, 80, 55));
    for (int i = 0; i < 40; ++i) {
        // Remainders scatter the trees without random numbers, so each run gives the same picture.
        // For i = 1: x = -30 + 14 * 3.1 - 12 = 1.4 and z = 10 + 22 * 4 = 98.
        const float x = -30.0f + static_cast<float>((i * 37) % 23) * 3.1f - static_cast<float>(i % 3) * 12.0f;
        const float z = 10.0f + static_cast<float>((i * 53) % 31) * 4.0f;
        // Leaves the strip from x = 12 to 28 free of trees, so fewer than 40 are planted; i = 6
        // lands at x = 16.5 and is skipped.
        if (std::abs(x - 20.0f) < 8.0f) continue;
        Place(scene, "Trunk", trunk, bark, {x, 0.7f, z});
        // Meshes are centred on their origin: the trunk spans 0 to 1.4 m and the crown 1.2 to 5.2
        // m, overlapping by 0.2 m so that no gap shows.
        Place(scene, "Crown", crown, leaves, {x, 3.2f, z});
    }
    // The roof's path already runs at the wall top, y = 4, so it needs no transform. It overhangs
    // the walls by 0.4 m at the sides and 0.3 m at the ends.
    const MeshPtr house = MeshBuilder::Merge({
        {MeshBuilder::Box({6, 4, 5}), glm::translate(Mat4(1.0f), Vec3(0, 2, 0)), Rgb(236, 226, 200)},
        {MeshBuilder::Extrude({{-3.4f, 0.0f}, {0.0f, 2.2f}, {3.4f, 0.0f}}, {{0, 4, -2.8f}, {0, 4, 2.8f}},
                              {true, true, false, false, {0, 1, 0}}),
         Mat4(1.0f), Rgb(170, 70, 50)},
    });
    for (int i = 0; i < 4; ++i) {
        GameObject* h = Place(scene, "House", house, Material::Lit(Vec4(1.0f)),
                              {-14.0f - 9.0f * static_cast<float>(i), 0, 6.0f + 11.0f * static_cast<float>(i)},
                              {0, 15.0f * static_cast<float>(i), 0});
        h->GetComponent<MeshRenderer>()->SetCastsBlobShadow(true);
    }

    // In both branches the position is set before LookAt, because the direction is worked out from
    // where the camera stands.
    GameObject* cam = scene.CreateObject("Camera");
    if (gDusk) {
        cam->GetTransform().SetPosition({-3, 4, -40});
        cam->AddComponent<Camera>()->LookAt({4, 1.5f, -10});
    } else {
        cam->GetTransform().SetPosition({-8, 7, -26});
        cam->AddComponent<Camera>()->LookAt({8, 1.5f, 0});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_preview <out.png> [width height [dusk]]\n");
        return 2;
    }
    // Width and height count only as a pair; a width alone leaves both at their defaults. The look
    // is the fourth argument, so choosing dusk requires a size as well.
    const int width = argc >= 4 ? std::atoi(argv[2]) : 1280;
    const int height = argc >= 4 ? std::atoi(argv[3]) : 720;
    gDusk = argc >= 5 && std::string(argv[4]) == "dusk";
    // SDL reads this when its video part starts, so it has to be set before the window is created.
    // A value already in the environment wins.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto window = Window::Create(width, height, "preview", &error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    bool ok = false;
    {
        Engine engine;
        auto ui = std::make_shared<UiDrawList>();
        engine.GetServices().Set<UiDrawList>(ui);
        // 24 pixels from the left, and height - 88 + 64 leaves the same margin at the other edge.
        ui->quads.push_back(UiQuad{Vec4(24, height - 88, 220, 64), Vec4(0, 0, 1, 1), Vec4(0.1f, 0.12f, 0.16f, 0.6f)});
        ui->quads.push_back(UiQuad{Vec4(width - 164, 24, 140, 140), Vec4(0, 0, 1, 1), Vec4(1, 1, 1, 0.85f)});
        UiQuad needle;
        // The 140-pixel square above has its centre at (width - 94, 94). The needle is 6 wide and
        // starts at width - 97, so its pivot, the middle of one short end, falls exactly on that
        // centre.
        needle.rect = Vec4(width - 97, 94, 6, 58);
        needle.colour = Vec4(0.9f, 0.2f, 0.1f, 1);
        needle.pivot = Vec2(0.5f, 0.0f);
        needle.rotationDegrees = 40.0f;
        ui->quads.push_back(needle);
        auto& renderer = engine.AddSystem(std::make_unique<RenderSystem>(*window));
        engine.Scenes().Register("Showcase", BuildShowcase);
        engine.Scenes().LoadScene("Showcase");
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
        ok = renderer.SaveScreenshot(argv[1]);
        // A reference into the renderer, so it has to be used before the engine goes at the end of
        // this block.
        const RenderFrameStats& s = renderer.LastFrameStats();
        std::printf("%d draws, %d instances, %d culled, %.2f ms\n", s.drawCalls, s.instances, s.culled, s.renderMs);
    }
    return ok ? 0 : 1;
}
