/*
 * Builds a menu scene in code: a locomotive on a turntable, its surroundings, and a canvas of
 * controls over them. One MenuTurntable component ties these together. It is created first, the
 * world and UI builders then store in it the objects it drives, and the button, slider, toggle and
 * tap handler all act through it. Its Update turns the table every frame, and the Play button
 * leaves for the next scene.
 */
#include "scenes/MenuPlaceholderScene.h"

#include <cmath>
#include <string>

#include "core/LoadingScreen.h"
#include "core/SceneIds.h"
#include "core/SceneNames.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"

namespace game {

using namespace engine;

namespace {

/// Turns the display locomotive on its turntable; the speed follows the slider,
/// the lamp follows the toggle, and a tap on the locomotive changes its livery.
class MenuTurntable : public Component {
public:
    // These four are borrowed pointers filled in by BuildWorld and BuildUi. Code that uses them
    // checks for null first, so a partly built scene does nothing instead of crashing.
    GameObject* turntable = nullptr;
    MeshRenderer* body = nullptr;
    Light* headlight = nullptr;
    Text* status = nullptr;
    // Equals the slider's starting value times its scale, 0.25 × 80; change them together, or the
    // slider will show a speed the table doesn't have.
    float degreesPerSecond = 20.0f;

    void Update() override {
        if (turntable == nullptr) return;
        // Scaling by the frame time makes the speed independent of the frame rate: at 20 degrees
        // per second a 0.05 s frame adds 1 degree. The wrap at 360 keeps the angle small, so float
        // precision doesn't fade over a long run.
        angle_ = std::fmod(angle_ + degreesPerSecond * static_cast<float>(GetEngine().Clock().DeltaTime()), 360.0f);
        turntable->GetTransform().SetEulerAngles(Vec3(0.0f, angle_, 0.0f));
    }

    /// "Play" leads through the loading screen to the garage, as the real menu will.
    void OnClick(const std::string& name) {
        // Compares with the name given to BindClick, not with the label "PLAY"; if the two strings
        // differ, the button does nothing.
        if (name != "Play") return;
        GoThroughLoading(GetEngine(), SceneNames::kTrainSelection);
    }

    void NextLivery() {
        static const Vec4 kLiveries[] = {{0.80f, 0.16f, 0.12f, 1}, {0.13f, 0.45f, 0.80f, 1}, {0.18f, 0.60f, 0.30f, 1},
                                         {0.95f, 0.70f, 0.10f, 1}};
        // The index starts at 0, the red the boiler is built with, so the first tap shows entry 1
        // and the fourth returns to red. The 4 must equal the length of the table, or the index
        // could run past its end.
        livery_ = (livery_ + 1) % 4;
        if (body != nullptr) body->SetColour(kLiveries[livery_]);
        Say("New livery");
    }

    void Say(const std::string& text) {
        if (status != nullptr) status->SetText(text);
    }

private:
    float angle_ = 0.0f;
    int livery_ = 0;
};

/// Forwards a tap on the locomotive to the turntable.
class TapToRepaint : public Component {
public:
    // Must be set after the component is added; until then a tap is ignored.
    MenuTurntable* target = nullptr;
    void OnTapped() override {
        if (target != nullptr) target->NextLivery();
    }
};

GameObject* AddMesh(Scene& scene, const std::string& name, GameObject* parent, MeshPtr mesh, const Vec4& colour,
                    const Vec3& position, bool shadow = false) {
    // The position is relative to `parent`; with a null parent the object stands at the top of the
    // scene.
    GameObject* object = scene.CreateObject(name, parent);
    object->GetTransform().SetLocalPosition(position);
    auto* renderer = object->AddComponent<MeshRenderer>(std::move(mesh), Material::Lit(colour));
    renderer->SetCastsBlobShadow(shadow);
    return object;
}

// Creates the scenery and the locomotive, and stores the turntable, the boiler's renderer and the
// headlight in the component. Heights are chosen so that parts rest on one another.
void BuildWorld(Scene& scene, MenuTurntable& turntable) {
    RenderSettings& settings = scene.Extension<RenderSettings>();
    settings.fogStart = 40.0f;
    settings.fogEnd = 220.0f;

    GameObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
    auto* sunLight = sun->AddComponent<Light>(LightType::Directional);
    sunLight->SetColour(Vec3(1.0f, 0.95f, 0.85f));
    sunLight->SetIntensity(1.1f);

    AddMesh(scene, "Ground", nullptr, MeshBuilder::Plane(400.0f, 400.0f), Vec4(0.42f, 0.65f, 0.33f, 1), Vec3(0));
    // The ballast is 0.2 high and centred at 0.1, so its top is at 0.2. The rails, 0.12 high and
    // centred at 0.26, start exactly there, and lie 0.75 to either side of its middle at x = 6.
    AddMesh(scene, "Ballast", nullptr, MeshBuilder::Box(Vec3(2.8f, 0.2f, 60.0f)), Vec4(0.55f, 0.52f, 0.48f, 1),
            Vec3(6.0f, 0.1f, 0.0f));
    for (float x : {5.25f, 6.75f}) {
        AddMesh(scene, "Rail", nullptr, MeshBuilder::Box(Vec3(0.08f, 0.12f, 60.0f)), Vec4(0.45f, 0.42f, 0.40f, 1),
                Vec3(x, 0.26f, 0.0f));
    }

    GameObject* table = AddMesh(scene, "Turntable", nullptr, MeshBuilder::Cylinder(4.5f, 0.3f, 48),
                                Vec4(0.62f, 0.60f, 0.58f, 1), Vec3(0.0f, 0.15f, 0.0f));
    turntable.turntable = table;

    // A small steam locomotive: boiler, cab, chimney and wheels.
    GameObject* loco = scene.CreateObject("Locomotive", table);
    // As a child of the table the locomotive turns with it. The table is 0.3 thick and positions
    // refer to its centre, so 0.15 puts the locomotive on its top face.
    loco->GetTransform().SetLocalPosition(Vec3(0.0f, 0.15f, 0.0f));
    // The only part of the locomotive that asks for a blob shadow, so one shadow serves the whole
    // model.
    AddMesh(scene, "Body", loco, MeshBuilder::Box(Vec3(1.6f, 0.5f, 5.6f)),
            Vec4(0.20f, 0.20f, 0.22f, 1), Vec3(0.0f, 0.9f, 0.0f), true);
    GameObject* boiler = AddMesh(scene, "Boiler", loco, MeshBuilder::Cylinder(0.75f, 3.6f, 32),
                                 Vec4(0.80f, 0.16f, 0.12f, 1), Vec3(0.0f, 1.75f, 0.7f));
    // Cylinders are built upright, as the chimney shows; this turn lays the boiler along the
    // locomotive's length.
    boiler->GetTransform().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    // The livery colour goes to the boiler. The object named "Body" is the dark frame beneath it.
    turntable.body = boiler->GetComponent<MeshRenderer>();
    AddMesh(scene, "Cab", loco, MeshBuilder::Box(Vec3(1.7f, 1.7f, 1.6f)), Vec4(0.80f, 0.16f, 0.12f, 1),
            Vec3(0.0f, 2.0f, -1.9f));
    AddMesh(scene, "CabRoof", loco, MeshBuilder::Box(Vec3(1.9f, 0.12f, 1.9f)), Vec4(0.15f, 0.15f, 0.16f, 1),
            Vec3(0.0f, 2.9f, -1.9f));
    AddMesh(scene, "Chimney", loco, MeshBuilder::Cylinder(0.22f, 0.8f, 20), Vec4(0.15f, 0.15f, 0.16f, 1),
            Vec3(0.0f, 2.7f, 2.0f));
    for (int i = 0; i < 3; ++i) {
        for (float side : {-0.85f, 0.85f}) {
            // Three axles at z = 1.6, 0 and -1.6. The centre height equals the 0.55 radius, so the
            // wheels touch the table, and the turn about z below points their axles sideways.
            GameObject* wheel = AddMesh(scene, "Wheel", loco, MeshBuilder::Cylinder(0.55f, 0.18f, 24),
                                        Vec4(0.12f, 0.12f, 0.13f, 1), Vec3(side, 0.55f, 1.6f - 1.6f * i));
            wheel->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
        }
    }
    GameObject* lamp = scene.CreateObject("Headlight", loco);
    lamp->GetTransform().SetLocalPosition(Vec3(0.0f, 1.8f, 2.9f));
    auto* headlight = lamp->AddComponent<Light>(LightType::Spot);
    headlight->SetColour(Vec3(1.0f, 0.92f, 0.7f));
    headlight->SetIntensity(3.0f);
    headlight->SetRange(40.0f);
    headlight->SetSpotAngle(45.0f);
    // Starts off to agree with the toggle, which is created with false.
    headlight->SetOn(false);
    turntable.headlight = headlight;

    // Tapping the locomotive repaints it.
    auto* collider = loco->AddComponent<BoxCollider>();
    // One box stands for all the parts. Centred at 1.5 and 3.0 high, it runs from the foot of the
    // wheels to just above the cab roof, whose top is at 2.96.
    collider->SetSize(Vec3(1.9f, 3.0f, 5.8f));
    collider->SetCenter(Vec3(0.0f, 1.5f, 0.0f));
    loco->AddComponent<TapToRepaint>()->target = &turntable;

    for (int i = 0; i < 6; ++i) {
        // Six trees from x = -18 to x = 17 in steps of 7, alternating between z = -16 and z = -21
        // so they don't form a straight row.
        const float x = -18.0f + 7.0f * i;
        AddMesh(scene, "Trunk", nullptr, MeshBuilder::Cylinder(0.25f, 1.6f, 10), Vec4(0.45f, 0.30f, 0.18f, 1),
                Vec3(x, 0.8f, -16.0f - (i % 2) * 5.0f));
        AddMesh(scene, "Crown", nullptr, MeshBuilder::Cone(1.6f, 0.0f, 3.6f, 10, false),
                Vec4(0.20f, 0.50f, 0.24f, 1), Vec3(x, 3.2f, -16.0f - (i % 2) * 5.0f), true);
    }

    GameObject* cameraObject = scene.CreateObject(ObjectNames::kMainCamera);
    cameraObject->GetTransform().SetPosition(Vec3(9.0f, 5.0f, 11.0f));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(50.0f);
    camera->SetClipPlanes(0.3f, 600.0f);
    // Comes after SetPosition, because the direction to the target depends on where the camera
    // stands.
    camera->LookAt(Vec3(0.0f, 1.4f, 0.0f));
}

// Creates the controls and connects them to the component. Siblings are drawn in the order they
// are created, so the title panel has to come before the title that lies on it.
void BuildUi(Scene& scene, MenuTurntable& turntable) {
    Canvas* canvas = UiFactory::CreateCanvas(scene, "Canvas");
    GameObject* root = &canvas->GetGameObject();

    UiFactory::CreatePanel(scene, "TitlePanel", root,
                           RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -24.0f), Vec2(620.0f, 96.0f)),
                           Vec4(0.05f, 0.10f, 0.18f, 0.65f));
    Text* title = UiFactory::CreateText(scene, "Title", root,
                                        RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -30.0f), Vec2(600.0f, 84.0f)),
                                        "TRAIN SIMULATOR", 56.0f, Vec4(1.0f), TextAnchor::MiddleCenter,
                                        FontStyle::Bold);
    title->SetShadow(true);

    Button* play = UiFactory::CreateButton(scene, "Play", root,
                                           RectLayout::Anchored(Anchor::kBottomRight, Vec2(-40.0f, 40.0f),
                                                                Vec2(260.0f, 110.0f)),
                                           "PLAY");
    // The lambda keeps a reference to the component, as do the listeners below, so none of them
    // may run once it is destroyed.
    play->BindClick([&turntable](const std::string& name) { turntable.OnClick(name); }, "Play", &turntable);

    UiFactory::CreateText(scene, "SpeedLabel", root,
                          RectLayout::Anchored(Anchor::kBottomLeft, Vec2(40.0f, 150.0f), Vec2(400.0f, 48.0f)),
                          "Turntable speed", 30.0f, Vec4(1.0f), TextAnchor::MiddleLeft)
        ->SetShadow(true);
    Scrollbar* speed = UiFactory::CreateScrollbar(
        scene, "SpeedSlider", root, RectLayout::Anchored(Anchor::kBottomLeft, Vec2(40.0f, 90.0f), Vec2(400.0f, 56.0f)),
        ScrollbarDirection::LeftToRight, 0.2f, 0.25f);
    // Maps the slider value to degrees per second: 0 stops the table, and 1 gives 80, a full turn
    // in 4.5 seconds.
    speed->OnValueChanged().AddListener([&turntable](float v) { turntable.degreesPerSecond = v * 80.0f; }, &turntable);

    Toggle* lamp = UiFactory::CreateToggle(scene, "LampToggle", root,
                                           RectLayout::Anchored(Anchor::kBottomLeft, Vec2(480.0f, 84.0f),
                                                                Vec2(260.0f, 68.0f)),
                                           "Headlight", false);
    lamp->OnValueChanged().AddListener(
        [&turntable](bool on) {
            if (turntable.headlight != nullptr) turntable.headlight->SetOn(on);
            turntable.Say(on ? "Headlight on" : "Headlight off");
        },
        &turntable);

    Text* status = UiFactory::CreateText(
        scene, "Status", root, RectLayout::Anchored(Anchor::kTopLeft, Vec2(40.0f, -140.0f), Vec2(640.0f, 48.0f)),
        "Tap the locomotive to repaint it", 30.0f, Vec4(1.0f), TextAnchor::MiddleLeft);
    status->SetShadow(true);
    // Until this is set, Say drops its messages.
    turntable.status = status;
}

}  // namespace

void BuildMenuPlaceholderScene(Scene& scene) {
    // Created before either builder runs, since both write into it and the UI handlers capture it
    // by reference.
    auto* turntable = scene.CreateObject("MenuTurntable")->AddComponent<MenuTurntable>();
    BuildWorld(scene, *turntable);
    BuildUi(scene, *turntable);
}

}  // namespace game
