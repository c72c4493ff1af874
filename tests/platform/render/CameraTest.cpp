// Camera maths without a renderer: rays through screen points, projection of
// world points back to the screen, facing a point, and which camera is current.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

struct CameraTest : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    const Vec2 screen{1280.0f, 720.0f};

    void SetUp() override {
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        scene = engine.Scenes().ActiveScene();
    }
    Camera* MakeCamera(const std::string& name, const Vec3& position) {
        GameObject* g = scene->CreateObject(name);
        g->GetTransform().SetPosition(position);
        return g->AddComponent<Camera>();
    }
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraTest, RaysThroughTheScreenFollowTheFieldOfViewAndTheCameraAxes) {
    Camera* cam = MakeCamera("Cam", {1, 2, 3});
    cam->SetFieldOfView(90.0f);
    // Centre: straight ahead (+z), starting on the near plane.
    const Ray centre = cam->ScreenPointToRay(screen * 0.5f, screen);
    ExpectNear(centre.direction, {0, 0, 1});
    ExpectNear(centre.origin, {1, 2, 3 + cam->NearClip()});
    // Top edge, centre: 45 degrees up for a 90-degree vertical field of view.
    ExpectNear(cam->ScreenPointToRay({640, 720}, screen).direction, glm::normalize(Vec3(0, 1, 1)));
    // Right edge: +x is to the right of the picture; the half-width angle follows the aspect.
    const Vec3 right = cam->ScreenPointToRay({1280, 360}, screen).direction;
    ExpectNear(right, glm::normalize(Vec3(1280.0f / 720.0f, 0, 1)));
    // Bottom-left pixel origin: low pixels look down.
    EXPECT_LT(cam->ScreenPointToRay({640, 0}, screen).direction.y, 0.0f);
}

TEST_F(CameraTest, RaysTurnWithTheCamera) {
    Camera* cam = MakeCamera("Cam", {0, 0, 0});
    cam->GetTransform().SetEulerAngles({0, 90, 0});  // yaw right: now looks along +x
    ExpectNear(cam->ScreenPointToRay(screen * 0.5f, screen).direction, {1, 0, 0});
    EXPECT_LT(cam->ScreenPointToRay({1280, 360}, screen).direction.z, 0.0f);  // its right is -z
}

TEST_F(CameraTest, WorldToScreenPointUndoesScreenPointToRay) {
    Camera* cam = MakeCamera("Cam", {4, 3, -10});
    cam->LookAt({0, 0, 0});
    cam->SetViewport({0.25f, 0.0f, 0.5f, 1.0f});
    const Vec2 pixels[] = {{640, 360}, {400, 100}, {900, 650}, {330, 700}};
    for (const Vec2& p : pixels) {
        const Ray ray = cam->ScreenPointToRay(p, screen);
        const Vec3 world = ray.GetPoint(25.0f);
        const Vec3 back = cam->WorldToScreenPoint(world, screen);
        EXPECT_NEAR(back.x, p.x, 0.05f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
        // Depth: distance along the camera's forward axis.
        EXPECT_NEAR(back.z, glm::dot(world - cam->GetTransform().Position(), cam->GetTransform().Forward()), 1e-3f);
    }
    EXPECT_LT(cam->WorldToScreenPoint({8, 6, -20}, screen).z, 0.0f);  // behind the camera
}

TEST_F(CameraTest, LookAtFacesThePointAndTheViewPutsItInFront) {
    Camera* cam = MakeCamera("Cam", {0, 10, -10});
    cam->LookAt({0, 0, 0});
    ExpectNear(cam->GetTransform().Forward(), glm::normalize(Vec3(0, -10, 10)));
    const Vec4 view = cam->ViewMatrix() * Vec4(0, 0, 0, 1);
    EXPECT_NEAR(view.z, -std::sqrt(200.0f), 1e-3f);  // OpenGL views look down -z
    const Vec4 clip = cam->ProjectionMatrix(16.0f / 9.0f) * view;
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-4f);
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
}

TEST_F(CameraTest, CurrentIsTheEnabledCameraOfHighestDepth) {
    EXPECT_EQ(Camera::Current(*scene), nullptr);
    Camera* low = MakeCamera("Low", {0, 0, 0});
    Camera* high = MakeCamera("High", {0, 0, 0});
    Camera* off = MakeCamera("Off", {0, 0, 0});
    low->SetDepth(-1.0f);
    high->SetDepth(2.0f);
    off->SetDepth(9.0f);
    off->SetEnabled(false);
    EXPECT_EQ(Camera::Current(*scene), high);
    EXPECT_EQ(Camera::Current(engine), high);
    high->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Current(*scene), low);
    off->SetEnabled(true);
    EXPECT_EQ(Camera::Current(engine), off);
}

TEST_F(CameraTest, BadSettingsAreRefusedOrClamped) {
    Camera* cam = MakeCamera("Cam", {0, 0, 0});
    cam->SetClipPlanes(5.0f, 1.0f);
    EXPECT_FLOAT_EQ(cam->NearClip(), 0.3f);
    EXPECT_FLOAT_EQ(cam->FarClip(), 1000.0f);
    cam->SetClipPlanes(0.0f, 10.0f);
    EXPECT_FLOAT_EQ(cam->NearClip(), 0.3f);
    cam->SetFieldOfView(500.0f);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 179.0f);
}
