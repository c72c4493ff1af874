// The level cameras: the orbit camera's swipe area, swipe momentum, height
// limits, views, crash circling and placement; the special-effect camera; the
// three-camera switch.

#include <gtest/gtest.h>

#include "level/LevelRulesFixture.h"
#include "level/SpecialEffectCamera.h"
#include "level/cameraswitch.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace level_test {
namespace {

using engine::TouchAction;
using engine::Vec2;

class OrbitTest : public LevelRulesFixture {
protected:
    // The engine takes ownership of the input system; input_ only borrows it and stays valid as
    // long as engine_ does.
    OrbitTest() { input_ = &engine_.AddSystem(std::make_unique<engine::InputSystem>()); }

    // Returns level_ itself, so a test may use either name for the same objects.
    Level& StartCamera() {
        Level& l = StartLevel();
        Frames(1);
        EXPECT_EQ(game::Orbit::instance.Get(), l.orbit);
        return l;
    }
    /// One frame with the finger event applied.
    void Finger(int id, TouchAction action, Vec2 position) {
        // The event goes in before the frame that reads it. One event per frame keeps the
        // positions apart, and each call also ages any momentum by one frame.
        input_->InjectTouch(id, action, position);
        Frames(1);
    }
    float Heading() const { return level_.orbit->rot_offset.y; }

    engine::InputSystem* input_ = nullptr;
};

// The expected points fit a 1280 by 720 screen: 1280 / 4 = 320, 1280 − 1280 / 2.71 = 807.68, 720 /
// 5 = 144 and 720 / 1.2 = 600.
TEST_F(OrbitTest, SwipeAreaFollowsTheScreenSize) {
    Level& l = StartCamera();
    EXPECT_FLOAT_EQ(l.orbit->x_point, 320.0f);
    EXPECT_NEAR(l.orbit->width_point, 807.68f, 0.01f);
    EXPECT_FLOAT_EQ(l.orbit->y_point, 144.0f);
    EXPECT_FLOAT_EQ(l.orbit->height_point, 600.0f);
    EXPECT_FLOAT_EQ(l.orbit->height, 3.5f);
    EXPECT_FLOAT_EQ(l.orbit->distance, 10.0f);
    EXPECT_FLOAT_EQ(l.orbit->damp_height, 2.0f);
    EXPECT_FLOAT_EQ(l.orbit->damp_rotation, 3.0f);
}

TEST_F(OrbitTest, SwipeAreaOnAnotherScreen) {
    auto screen = std::make_shared<engine::Screen>();
    screen->width = 1920;
    screen->height = 1080;
    // The screen has to be replaced before StartCamera, which runs the level's first frames. The
    // ratios stay the same: 1920 / 4 = 480, 1080 / 5 = 216 and 1080 / 1.2 = 900.
    engine_.GetServices().Set<engine::Screen>(screen);
    Level& l = StartCamera();
    EXPECT_FLOAT_EQ(l.orbit->x_point, 480.0f);
    EXPECT_NEAR(l.orbit->width_point, 1920.0f - 1920.0f / 2.71f, 0.01f);
    EXPECT_FLOAT_EQ(l.orbit->y_point, 216.0f);
    EXPECT_FLOAT_EQ(l.orbit->height_point, 900.0f);
}

TEST_F(OrbitTest, HorizontalDragTurnsWithMomentumThatDiesAway) {
    StartCamera();
    Finger(10, TouchAction::Down, Vec2(600.0f, 400.0f));
    EXPECT_TRUE(level_.orbit->isScreenTouched);
    EXPECT_FLOAT_EQ(Heading(), 0.0f);
    Finger(10, TouchAction::Move, Vec2(700.0f, 400.0f));
    EXPECT_FLOAT_EQ(level_.orbit->x_diff, 100.0f);
    // 100 pixels × 0.1 = 10, and the first frame's decay leaves 9; a drag to the right lowers the
    // heading.
    EXPECT_NEAR(level_.orbit->offsetX, 9.0f, 1e-4f);
    EXPECT_NEAR(Heading(), -9.0f, 1e-4f);
    // Each step is 0.9 of the one before, starting from 9. A resting finger adds nothing, but it
    // does not stop the turn either.
    const float steps[] = {8.1f, 7.29f, 6.561f};
    float expected = -9.0f;
    for (float step : steps) {  // the finger stays still
        Frames(1);
        expected -= step;
        EXPECT_NEAR(Heading(), expected, 1e-3f);
    }
    Finger(10, TouchAction::Up, Vec2(700.0f, 400.0f));
    EXPECT_FALSE(level_.orbit->isScreenTouched);
    Run(3.0);
    EXPECT_NEAR(level_.orbit->offsetX, 0.0f, 1e-3f);
    EXPECT_NEAR(Heading(), -90.0f, 0.01f);  // the whole momentum: 10 × 0.9 / (1 − 0.9)
}

TEST_F(OrbitTest, VerticalDragMovesTheCameraWithinItsLimits) {
    StartCamera();
    Finger(10, TouchAction::Down, Vec2(500.0f, 400.0f));
    Finger(10, TouchAction::Move, Vec2(500.0f, 370.0f));  // downwards: raises
    // Screen y grows upwards, so 400 to 370 is a downward drag: 30 × 0.1 × 0.9 = 2.7.
    EXPECT_NEAR(level_.orbit->height, 3.5f + 2.7f, 1e-4f);
    // The next steps, 2.43 and 2.187, would carry 6.2 to about 10.8, so the upper limit of 10 cuts
    // in on the second frame.
    Frames(30);
    EXPECT_FLOAT_EQ(level_.orbit->height, 10.0f);
    // 200 pixels give a first step of about 18, far more than the 6.5 between the limits, so the
    // height stops at 3.5.
    Finger(10, TouchAction::Move, Vec2(500.0f, 570.0f));  // upwards: lowers
    Frames(30);
    EXPECT_FLOAT_EQ(level_.orbit->height, 3.5f);
}

TEST_F(OrbitTest, TouchBeginningOutsideTheAreaNeverTurns) {
    StartCamera();
    // Left of the area, exactly on its left edge, exactly on its bottom edge, above it and right
    // of it. The two edge cases show that x_point and y_point themselves lie outside. The later
    // moves cross the area, so only the starting point can rule the touch out.
    const Vec2 starts[] = {{100.0f, 400.0f}, {320.0f, 400.0f}, {600.0f, 144.0f}, {600.0f, 650.0f}, {900.0f, 400.0f}};
    for (Vec2 start : starts) {
        Finger(10, TouchAction::Down, start);
        Finger(10, TouchAction::Move, Vec2(600.0f, 400.0f));
        Finger(10, TouchAction::Move, Vec2(650.0f, 420.0f));
        Finger(10, TouchAction::Up, Vec2(650.0f, 420.0f));
        EXPECT_FLOAT_EQ(Heading(), 0.0f) << start.x << "," << start.y;
        EXPECT_FLOAT_EQ(level_.orbit->height, 3.5f);
    }
}

TEST_F(OrbitTest, SecondFingerEndsTheSwipeButTheMomentumDiesAway) {
    StartCamera();
    Finger(10, TouchAction::Down, Vec2(600.0f, 400.0f));
    Finger(10, TouchAction::Move, Vec2(650.0f, 400.0f));
    const float afterDrag = Heading();
    Finger(11, TouchAction::Down, Vec2(200.0f, 200.0f));
    EXPECT_FALSE(level_.orbit->isScreenTouched);
    EXPECT_LT(Heading(), afterDrag);  // still turning
    Finger(11, TouchAction::Up, Vec2(200.0f, 200.0f));
    Frames(1);
    const float offsetBefore = level_.orbit->offsetX;
    // A live swipe would add about 9 for these 100 pixels; only the plain decay by 0.9 is
    // accepted.
    Finger(10, TouchAction::Move, Vec2(750.0f, 400.0f));  // the first finger moves on: no longer a swipe
    EXPECT_NEAR(level_.orbit->offsetX, offsetBefore * 0.9f, 1e-4f);
}

TEST_F(OrbitTest, ViewsPickTheirTargetsAndHeadingOffsets) {
    Level& l = StartCamera();
    game::TrainController& c = *l.controls;
    // A leftover heading that the first change of view must clear.
    l.orbit->rot_offset.y = 33.0f;
    const struct {
        const char* target;
        float offset;
    } views[] = {{"DriverPos", 0.0f}, {"SidePos", 15.0f}, {"TopPos", 0.0f}, {"CamPos", 0.0f}};
    for (const auto& v : views) {
        // CameraCheck only moves on to the next view; the orbit camera picks up the new target and
        // offset in the following frame.
        c.CameraCheck();
        Frames(1);
        ASSERT_NE(l.orbit->player, nullptr);
        EXPECT_EQ(l.orbit->player->GetGameObject().Name(), v.target);
        EXPECT_FLOAT_EQ(Heading(), v.offset) << v.target;
    }
}

TEST_F(OrbitTest, SwipeOnlyTurnsInTheChaseView) {
    Level& l = StartCamera();
    l.controls->CameraCheck();
    l.controls->CameraCheck();  // side view
    Finger(10, TouchAction::Down, Vec2(600.0f, 400.0f));
    // In the chase view this drag would change both heading and height; here the side view's 15
    // degrees and the default 3.5 must survive.
    Finger(10, TouchAction::Move, Vec2(700.0f, 300.0f));
    Frames(2);
    EXPECT_FLOAT_EQ(Heading(), 15.0f);
    EXPECT_FLOAT_EQ(l.orbit->height, 3.5f);
}

TEST_F(OrbitTest, AfterACrashTheCameraCirclesAtHeightSix) {
    Level& l = StartCamera();
    l.orbit->isrotateCam = true;
    // Ten frames at half a degree each make 5 degrees.
    Frames(10);
    EXPECT_NEAR(Heading(), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(l.orbit->height, 6.0f);
    // A vertical swipe still shifts it within the frame.
    Finger(10, TouchAction::Down, Vec2(500.0f, 400.0f));
    // 10 pixels down give 10 × 0.1 × 0.9 = 0.9 on top of the circling height of 6.
    Finger(10, TouchAction::Move, Vec2(500.0f, 390.0f));
    EXPECT_NEAR(l.orbit->height, 6.9f, 1e-4f);
}

TEST_F(OrbitTest, DisplayTrainAlwaysUsesTheChaseView) {
    Level& l = StartCamera();
    l.train->isDummyAI = true;
    // A count of 2 would otherwise select the side view, where swipes have no effect.
    l.controls->camCount = 2;
    Frames(1);
    EXPECT_EQ(l.orbit->player->GetGameObject().Name(), "CamPos");
    Finger(10, TouchAction::Down, Vec2(600.0f, 400.0f));
    Finger(10, TouchAction::Move, Vec2(700.0f, 400.0f));
    EXPECT_NEAR(Heading(), -9.0f, 1e-4f);
}

TEST_F(OrbitTest, CameraSettlesBehindAndAboveTheTargetFacingIt) {
    Level& l = StartCamera();
    l.trainObject->GetTransform().SetPosition(Vec3(5.0f, 0.0f, 20.0f));
    l.trainObject->GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    // The camera approaches its place gradually, so it gets ten seconds to come within the
    // tolerance.
    Run(10.0);
    const Vec3 target = l.camPos->GetTransform().Position();
    const engine::Transform& cam = l.mainCamera->GetTransform();
    // CamPos sits 2 above the train, so the target is (5, 2, 20) and the camera belongs at (-5,
    // 5.5, 20).
    const Vec3 expected = target + Vec3(-10.0f, 3.5f, 0.0f);  // 10 behind a train heading along +x
    EXPECT_NEAR(cam.Position().x, expected.x, 0.01f);
    EXPECT_NEAR(cam.Position().y, expected.y, 0.01f);
    EXPECT_NEAR(cam.Position().z, expected.z, 0.01f);
    // With both vectors at unit length the dot product is the cosine of the angle between them, so
    // 1 means facing the target exactly.
    const Vec3 towards = (target - cam.Position()) / glm::length(target - cam.Position());
    EXPECT_NEAR(glm::dot(cam.Forward(), towards), 1.0f, 1e-4f);

    // The side view sits 15 degrees off the side target's heading.
    l.controls->camCount = 2;
    Run(10.0);
    const Vec3 side = l.orbit->player->Position();
    const Vec3 back = cam.Position() - side;
    // Negating the target-to-camera vector gives the viewing direction. Heading 0 is +z, so x
    // comes first in atan2: a camera at -x from its target yields 90.
    const float heading = std::atan2(-back.x, -back.z) * engine::kRadToDeg;  // the camera's heading
    EXPECT_NEAR(heading, 90.0f - 15.0f, 0.05f);
}

TEST_F(OrbitTest, PausedCameraKeepsItsHeightAndHeading) {
    Level& l = StartCamera();
    Run(1.0);
    const engine::Transform& cam = l.mainCamera->GetTransform();
    const float height = cam.Position().y;
    // A time scale of 0 stops the gradual height and heading changes, while the camera is still
    // placed 10 from the moved target.
    engine_.Clock().SetTimeScale(0.0);
    l.trainObject->GetTransform().SetPosition(Vec3(0.0f, 5.0f, 50.0f));
    l.trainObject->GetTransform().SetEulerAngles(Vec3(0.0f, 120.0f, 0.0f));
    Frames(30);
    EXPECT_NEAR(cam.Position().y, height, 1e-4f);
    const Vec3 fromTarget = cam.Position() - l.camPos->GetTransform().Position();
    EXPECT_NEAR(fromTarget.x, 0.0f, 1e-3f);  // still straight behind along the old heading (0 degrees)
    EXPECT_NEAR(fromTarget.z, -10.0f, 1e-3f);
}

TEST_F(OrbitTest, SpecialEffectCameraKeepsFacingTheTrain) {
    Level& l = StartCamera();
    auto* effect = l.cameraEffect->AddComponent<game::SpecialEffectCamera>();
    l.cameraEffect->GetTransform().SetPosition(Vec3(30.0f, 10.0f, -5.0f));
    l.cameraEffect->SetActive(true);
    Frames(1);
    ASSERT_NE(effect->CamPos, nullptr);
    // The train moves after the effect camera has found its target, so the check fails unless the
    // camera is aimed again in a later frame.
    l.trainObject->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 40.0f));
    Frames(1);
    const engine::Transform& t = l.cameraEffect->GetTransform();
    const Vec3 towards = l.camPos->GetTransform().Position() - t.Position();
    EXPECT_NEAR(glm::dot(t.Forward(), towards / glm::length(towards)), 1.0f, 1e-4f);
}

TEST(CameraSwitchTest, EnablesExactlyOneOfThreeCameras) {
    engine::Engine engine;
    engine.Scenes().Register("Test", [](engine::Scene&) {});
    engine.Scenes().LoadScene("Test");
    engine::Scene& scene = *engine.Scenes().ActiveScene();
    auto* sw = scene.CreateObject("Switch")->AddComponent<game::cameraswitch>();
    for (int i = 0; i < 3; ++i) sw->cams.push_back(scene.CreateObject("Cam" + std::to_string(i))->AddComponent<engine::Camera>());
    auto enabled = [&] {
        return std::vector<bool>{sw->cams[0]->Enabled(), sw->cams[1]->Enabled(), sw->cams[2]->Enabled()};
    };
    // No frame runs between a call and its check: the switch takes effect at once. cams[0] is the
    // main camera, cams[1] camera one and cams[2] camera two.
    sw->camOneMove();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false}));
    sw->camTwoMove();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
    sw->camMainMove();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false}));
    // Starting from the main camera makes the change visible, so the check proves that the call by
    // name really ran the method.
    EXPECT_EQ(sw->GetGameObject().SendMessage("camTwoMove"), 1);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace level_test
