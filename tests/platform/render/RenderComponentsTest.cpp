// The render components in a headless engine (no window, no GL): bounds, copies,
// lights switched on and off, per-scene render settings.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {

// Exercises render components through their accessors, with no renderer added to the engine. Each
// test gets a fresh fixture, and so its own engine and an empty scene. The scene has to be
// registered before it is loaded by name, and the active scene is fetched only after that; the
// pointer belongs to the engine and is not freed here.
struct RenderComponentsTest : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override {
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        scene = engine.Scenes().ActiveScene();
    }
};

}  // namespace

TEST_F(RenderComponentsTest, MeshRendererBoundsFollowTheObjectPose) {
    GameObject* g = scene->CreateObject("Box");
    auto* r = g->AddComponent<MeshRenderer>(MeshBuilder::Box({2, 1, 4}), Material::Lit(Vec4(1, 0, 0, 1)));
    g->GetTransform().SetPosition({10, 0.5f, 0});
    g->GetTransform().SetEulerAngles({0, 90, 0});
    // The half sizes are 1, 0.5 and 2. After the quarter turn x spans 10 ± 2, z spans ± 1 and y
    // spans 0.5 ± 0.5.
    const Bounds b = r->WorldBounds();
    EXPECT_NEAR(b.min.x, 8.0f, 1e-4f);  // the 4 m length now lies along x
    EXPECT_NEAR(b.max.x, 12.0f, 1e-4f);
    EXPECT_NEAR(b.min.z, -1.0f, 1e-4f);
    EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
    // Headless frames run with renderers present and no renderer system.
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(r->IsActiveAndEnabled());
}

TEST_F(RenderComponentsTest, InstancedCopiesKeepPosesColoursAndBounds) {
    auto* r = scene->CreateObject("Sleepers")->AddComponent<InstancedMeshRenderer>(MeshBuilder::Box({2, 0.2f, 0.3f}),
                                                                                    Material::Lit(Vec4(0.5f)));
    for (int i = 0; i < 100; ++i) r->Add(Vec3(0, 0, 0.6f * static_cast<float>(i)));
    EXPECT_EQ(r->Count(), 100u);
    // The last copy sits at 0.6 * 99 = 59.4, plus half the 0.3 m depth.
    EXPECT_NEAR(r->LocalBounds().max.z, 0.6f * 99 + 0.15f, 1e-4f);
    // The bounds were already read once, so this also shows that moving a copy refreshes them.
    r->SetPose(0, glm::translate(Mat4(1.0f), Vec3(0, 0, -5)));
    EXPECT_NEAR(r->LocalBounds().min.z, -5.15f, 1e-4f);
    r->SetColour(3, Vec4(1, 0, 0, 1));
    EXPECT_EQ(r->Colours()[3], Vec4(1, 0, 0, 1));
    LogCapture log;
    // With 100 copies the last index is 99. The bad index is reported in the log, so the capture
    // has to exist before the call.
    r->SetPose(100, Mat4(1.0f));
    EXPECT_EQ(log.Count("out of range"), 1);
    r->Clear();
    EXPECT_EQ(r->Count(), 0u);
}

TEST_F(RenderComponentsTest, LightsSwitchAndShineAlongTheirForward) {
    GameObject* g = scene->CreateObject("Headlight");
    auto* light = g->AddComponent<Light>(LightType::Spot);
    g->GetTransform().SetEulerAngles({0, -90, 0});
    // Forward is +z at rest, and a yaw of -90 degrees turns it to -x.
    EXPECT_NEAR(light->Direction().x, -1.0f, 1e-5f);
    EXPECT_TRUE(light->IsOn());
    light->SetOn(false);
    EXPECT_FALSE(light->IsOn());
    light->SetSpotAngle(400.0f);
    EXPECT_FLOAT_EQ(light->SpotAngle(), 179.0f);
    light->SetRange(-3.0f);
    EXPECT_FLOAT_EQ(light->Range(), 0.0f);
}

TEST_F(RenderComponentsTest, RenderSettingsBelongToTheirScene) {
    RenderSettings& settings = scene->Extension<RenderSettings>();
    settings.fogEnd = 123.0f;
    // Comparing addresses proves that a second request returns the same object, not a copy with
    // equal values.
    EXPECT_EQ(&scene->Extension<RenderSettings>(), &settings);
    // FindExtension only looks and returns null when there is none, so settings made for one scene
    // do not appear in another.
    EXPECT_EQ(engine.Scenes().PersistentScene().FindExtension<RenderSettings>(), nullptr);
    settings.SetAmbient({0.5f, 0.5f, 0.5f});
    EXPECT_LT(settings.ambientGround.x, settings.ambientSky.x);
}
