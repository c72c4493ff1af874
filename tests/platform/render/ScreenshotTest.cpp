// Renders small scenes offscreen (SDL's offscreen video driver, Mesa's software
// GL) and checks the pictures: the sky at the top, the ground below, objects
// where the camera should see them, lamps, camera order, UI on top, and the PNG.

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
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

// Runs the real engine and renderer a frame at a time and judges the result by sampled pixels and
// by the renderer's counters. The fixture makes the window, then the engine with its services and
// render system, then an empty scene for the test to fill. Frame() steps the engine and hands back
// the finished picture; PixelOf() turns a world point into the pixel to sample, and colour
// predicates with wide margins judge it, so slight shading differences do not matter. The UI list
// is shared with the engine and keeps its quads between frames.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Pixel {
    int r, g, b;
};

// Owns a copy of a frame, so two frames can be held and compared after the renderer has moved on.
class Picture {
public:
    // Expects tightly packed RGBA bytes, four to a pixel, with the top row first.
    Picture(std::vector<std::uint8_t> rgba, int width, int height)
        : rgba_(std::move(rgba)), width_(width), height_(height) {}
    /// Pixel at x from the left, y from the bottom (as the UI counts).
    Pixel At(int x, int yFromBottom) const {
        // The buffer starts at the top while y counts from the bottom, so the row is flipped. In a
        // 320 x 180 picture At(10, 178) is row 1 of the buffer: (1 * 320 + 10) * 4 = byte 1320.
        // There is no bounds check: x and y must lie inside the picture.
        const size_t i = (static_cast<size_t>(height_ - 1 - yFromBottom) * width_ + x) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::vector<std::uint8_t> rgba_;
    int width_;
    int height_;
};

std::string Describe(const Pixel& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// Red must be more than twice either other channel, so brightness alone cannot pass: (200, 90, 40)
// is red, (200, 110, 40) is not, and no grey is.
bool IsRed(const Pixel& p) { return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b; }
// Fixed margins instead of ratios let the sky's softer blue pass as well as a blue box: (110, 60,
// 80) just does, beating red by 50 and green by 30.
bool IsBlue(const Pixel& p) { return p.b > 100 && p.b > p.r + 40 && p.b > p.g + 20; }
// The margins are the smallest of the three, since the lit ground is a muted green: (90, 70, 60)
// still counts.
bool IsGreen(const Pixel& p) { return p.g > 80 && p.g > p.r + 15 && p.g > p.b + 15; }

/// A frame of the red box in the field at half render scale, a one-pixel white
/// line at x = 101 on top: the scene fills the window (the box in the middle,
/// the sky up to the top right-hand corner) and the line is neither smeared
/// over two pixels nor lost.
void ExpectStretchedSceneUnderASharpLine(const Picture& pic) {
    EXPECT_TRUE(IsRed(pic.At(kWidth / 2, kHeight / 2))) << Describe(pic.At(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(IsBlue(pic.At(kWidth - 3, kHeight - 2))) << Describe(pic.At(kWidth - 3, kHeight - 2));
    const Pixel line = pic.At(101, 50);
    EXPECT_EQ(line.r + line.g + line.b, 3 * 255) << Describe(line);
    for (const int beside : {100, 102}) {
        const Pixel p = pic.At(beside, 50);
        EXPECT_LT(p.r + p.g + p.b, 3 * 235) << "x=" << beside << " " << Describe(p);
    }
}

struct ScreenshotTest : ::testing::Test {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* renderer = nullptr;
    Scene* scene = nullptr;
    std::shared_ptr<UiDrawList> ui = std::make_shared<UiDrawList>();
    RenderOptions options;
    WindowOptions windowOptions{kWidth, kHeight, "render test"};

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        windowOptions.depthBuffer = options.drawIntoWindow;
        window = Window::Create(windowOptions, &error);
        if (!window) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
        engine = std::make_unique<Engine>();
        engine->GetServices().Set<UiDrawList>(ui);
        engine->GetServices().Set<Screen>(std::make_shared<Screen>());
        renderer = &engine->AddSystem(std::make_unique<RenderSystem>(*window, options));
        ASSERT_TRUE(renderer->IsReady());
        engine->Scenes().Register("Test", [](Scene&) {});
        engine->Scenes().LoadScene("Test");
        scene = engine->Scenes().ActiveScene();
    }
    void TearDown() override {
        engine.reset();  // GL objects go before the context
        window.reset();
    }

    /// A green field, a sun, and a camera 6 m behind the origin looking at (0, 1, 0).
    Camera* BuildField() {
        GameObject* ground = scene->CreateObject("Ground");
        ground->AddComponent<MeshRenderer>(MeshBuilder::Plane(400, 400), Material::Lit(Vec4(0.35f, 0.6f, 0.25f, 1)));
        GameObject* sun = scene->CreateObject("Sun");
        sun->GetTransform().SetEulerAngles({50, -30, 0});
        auto* light = sun->AddComponent<Light>(LightType::Directional);
        light->SetColour({1.0f, 0.95f, 0.85f});
        GameObject* cam = scene->CreateObject("Camera");
        cam->GetTransform().SetPosition({0, 1.5f, -6});
        auto* camera = cam->AddComponent<Camera>();
        camera->LookAt({0, 1, 0});
        return camera;
    }
    MeshRenderer* AddBox(const std::string& name, const Vec3& position, const Vec4& colour) {
        GameObject* g = scene->CreateObject(name);
        g->GetTransform().SetPosition(position);
        return g->AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), Material::Lit(colour));
    }
    /// The pixel (x from the left, y from the bottom) where `camera` shows a world point.
    static std::pair<int, int> PixelOf(const Camera& camera, const Vec3& world) {
        const Vec3 p = camera.WorldToScreenPoint(world, Vec2(kWidth, kHeight));
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    Picture Frame() {
        renderer->CaptureNextFrame();
        engine->Frame(1.0 / 60.0);
        std::vector<std::uint8_t> rgba;
        int w = 0;
        int h = 0;
        EXPECT_TRUE(renderer->ReadLastFrame(rgba, w, h));
        return Picture(std::move(rgba), w, h);
    }
};

/// The game window's renderer: pictures and meshes give up their arrays once uploaded.
struct ReleasingScreenshotTest : ScreenshotTest {
    // The constructor runs before SetUp(), in time for the render system to be made with this
    // option.
    ReleasingScreenshotTest() { options.releaseUploaded = true; }
};

/// The browser's renderer: the frame is drawn straight into the window.
struct WindowDrawnScreenshotTest : ScreenshotTest {
    WindowDrawnScreenshotTest() { options.drawIntoWindow = true; }
};

}  // namespace

TEST_F(ScreenshotTest, SceneShowsSkyGroundAndObjectsWhereTheCameraLooks) {
    const Camera* camera = BuildField();
    AddBox("Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    AddBox("Blue", {2.5f, 1, 0}, {0.1f, 0.2f, 0.9f, 1});  // +x: to the right of the picture
    const Picture pic = Frame();
    ASSERT_EQ(pic.Width(), kWidth);
    ASSERT_EQ(pic.Height(), kHeight);

    const Pixel centre = pic.At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(IsRed(centre)) << Describe(centre);
    const auto [bx, by] = PixelOf(*camera, {2.5f, 1, 0});
    // At least 30 pixels right of the middle, so that the mirrored sample below lands clearly
    // apart from this one.
    EXPECT_GT(bx, kWidth / 2 + 30);
    EXPECT_TRUE(IsBlue(pic.At(bx, by))) << Describe(pic.At(bx, by));
    // Catches a picture flipped left to right: if the blue box were at x = 240, a flipped frame
    // would show it at 80 instead.
    const Pixel mirrored = pic.At(kWidth - bx, by);
    EXPECT_FALSE(IsBlue(mirrored)) << Describe(mirrored);
    const Pixel ground = pic.At(kWidth / 2, 8);
    EXPECT_TRUE(IsGreen(ground)) << Describe(ground);

    // The sky: blue overhead, paler towards the horizon.
    const Pixel top = pic.At(10, kHeight - 2);
    // Twenty rows above the middle clears the horizon, which the slight downward tilt of the
    // camera lifts above the middle row.
    const Pixel lower = pic.At(10, kHeight / 2 + 20);
    EXPECT_TRUE(IsBlue(top)) << Describe(top);
    // Paler means more red and green mixed into the blue, so their sum is compared instead of the
    // blue itself.
    EXPECT_GT(lower.r + lower.g, top.r + top.g) << Describe(lower) << " vs " << Describe(top);

    const RenderFrameStats& stats = renderer->LastFrameStats();
    EXPECT_EQ(stats.cameras, 1);
    // The ground and the two boxes.
    EXPECT_EQ(stats.instances, 3);
    EXPECT_GT(stats.renderMs, 0.0);
}

TEST_F(ScreenshotTest, DisabledObjectsAreNotDrawnAndEqualPartsShareOneDraw) {
    BuildField();
    MeshRenderer* red = AddBox("Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    // Deactivates the whole object, not just the renderer. It should then appear in neither the
    // drawn nor the culled count below.
    red->GetGameObject().SetActive(false);
    auto* fence = scene->CreateObject("Fence")->AddComponent<InstancedMeshRenderer>(
        MeshBuilder::Box({0.2f, 1.0f, 0.2f}), Material::Lit(Vec4(0.9f, 0.1f, 0.1f, 1)));
    // The posts stand 1 m apart from x = -25 to 24, 9 m in front of the camera. With i = 25 one
    // stands at x = 0, straight ahead.
    for (int i = 0; i < 50; ++i) fence->Add(Vec3(-25.0f + static_cast<float>(i), 0.5f, 3.0f));
    for (int i = 0; i < 20; ++i) fence->Add(Vec3(0.0f, 0.5f, -20.0f - static_cast<float>(i)));  // behind the camera

    const Picture pic = Frame();
    // Ten rows above the middle on purpose. The middle line of sight has sunk to 0.75 m at the
    // fence and meets the red post at x = 0, whose top is at 1 m; a sample there would look like
    // the box even with the box gone.
    EXPECT_FALSE(IsRed(pic.At(kWidth / 2, kHeight / 2 + 10))) << "inactive box drawn";
    const RenderFrameStats& stats = renderer->LastFrameStats();
    EXPECT_EQ(stats.drawCalls, 2);  // ground + one instanced draw for the visible fence posts
    // The twenty posts behind the camera must go; posts at the ends of the row may fall outside
    // the view too, hence no exact number.
    EXPECT_GE(stats.culled, 20);
    // Every copy is either drawn or culled, so the two counts add up to the ground plus 50 + 20
    // posts, however wide the view is.
    EXPECT_EQ(stats.instances + stats.culled, 1 + 70);
}

TEST_F(ScreenshotTest, BatchedCopiesKeepTheirOwnColours) {
    const Camera* camera = BuildField();
    // Two renderers sharing mesh and material, told apart by their own colour...
    const MeshPtr cube = MeshBuilder::Box({0.8f, 0.8f, 0.8f});
    // White, so the red and blue seen later can come only from the colours set on the renderer or
    // the copy.
    const MaterialPtr white = Material::Lit(Vec4(1.0f));
    const Vec3 redAt(-1.2f, 1.4f, 0);
    const Vec3 blueAt(1.2f, 1.4f, 0);
    for (const auto& [position, colour] : {std::pair{redAt, Vec4(0.9f, 0.1f, 0.1f, 1)},
                                           std::pair{blueAt, Vec4(0.1f, 0.2f, 0.9f, 1)}}) {
        GameObject* g = scene->CreateObject("Cube");
        g->GetTransform().SetPosition(position);
        g->AddComponent<MeshRenderer>(cube, white)->SetColour(colour);
    }
    // ...and instanced copies of the same pair with colours of their own.
    auto* copies = scene->CreateObject("Copies")->AddComponent<InstancedMeshRenderer>(cube, white);
    // Cubes of 0.8 m centred at 0.4 m stand on the ground with their tops at 0.8 m. The upper pair
    // starts at 1.0 m, so the rows do not overlap and each sample belongs to one cube.
    const Vec3 lowRedAt(-1.2f, 0.4f, 0);
    const Vec3 lowBlueAt(1.2f, 0.4f, 0);
    copies->Add(lowRedAt, QuatIdentity(), Vec3(1.0f), Vec4(0.9f, 0.1f, 0.1f, 1));
    copies->Add(lowBlueAt, QuatIdentity(), Vec3(1.0f), Vec4(0.1f, 0.2f, 0.9f, 1));

    const Picture pic = Frame();
    for (const Vec3& at : {redAt, lowRedAt}) {
        const auto [x, y] = PixelOf(*camera, at);
        EXPECT_TRUE(IsRed(pic.At(x, y))) << Describe(pic.At(x, y));
    }
    for (const Vec3& at : {blueAt, lowBlueAt}) {
        const auto [x, y] = PixelOf(*camera, at);
        EXPECT_TRUE(IsBlue(pic.At(x, y))) << Describe(pic.At(x, y));
    }
    // Sharing the mesh and material is what lets separate renderers and instanced copies merge; a
    // second material with equal values would not test this.
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 2);  // the ground, then all four cubes at once
}

TEST_F(ScreenshotTest, SeeThroughSurfacesBlendOverWhatIsBehindThem) {
    BuildField();
    // Unlit and without fog, so the colour reaches the frame unchanged and the blend can be
    // checked by number.
    auto red = Material::Unlit(Vec4(1, 0, 0, 1));
    red->fog = false;
    scene->CreateObject("Red")->AddComponent<MeshRenderer>(MeshBuilder::Box({2, 2, 0.2f}), red)
        ->GetTransform().SetPosition({0, 1, 1});
    auto glass = Material::Unlit(Vec4(0, 0, 1, 0.5f));
    glass->fog = false;
    // Marks the surface for blending; the alpha of 0.5 above supplies the weight. The glass stands
    // at z = -1, between the camera and the red box at z = 1.
    glass->transparent = true;
    scene->CreateObject("Glass")->AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 0.05f}), glass)
        ->GetTransform().SetPosition({0, 1, -1});
    const Pixel p = Frame().At(kWidth / 2, kHeight / 2);
    // Half of red 255 plus half of blue 255 gives 127.5 in each channel. Glass drawn as opaque
    // would leave no red, and glass hidden by the box no blue. Blending in linear light and
    // converting to sRGB would give about 188.
    EXPECT_NEAR(p.r, 128, 3) << Describe(p);
    EXPECT_NEAR(p.g, 0, 3) << Describe(p);
    EXPECT_NEAR(p.b, 128, 3) << Describe(p);
}

TEST_F(ScreenshotTest, BlobShadowsDarkenTheGroundUnderTheirObject) {
    const Camera* camera = BuildField();
    MeshRenderer* box = AddBox("Floating", {0, 1.0f, 0}, {0.9f, 0.1f, 0.1f, 1});  // its bottom at 0.5 m
    // Matches the gap between the bottom of the box and the ground.
    box->SetBlobShadowDrop(0.5f);
    // The line of sight to this point is 0.125 m above the ground where it passes the front of the
    // box at z = -0.5, well below the box's bottom, so the box does not hide the spot.
    const auto [x, y] = PixelOf(*camera, {0, 0, 0});  // the ground under it, seen below its bottom
    // Two frames of the same scene with one flag changed between them, so the difference at this
    // pixel is the shadow's alone. The camera does not move, which keeps x and y good for both.
    const Pixel plain = Frame().At(x, y);
    box->SetCastsBlobShadow(true);
    const Pixel shaded = Frame().At(x, y);
    // At least 30 percent darker: a plain green of 150 has to fall below 105.
    EXPECT_LT(shaded.g, plain.g * 0.7) << Describe(shaded) << " vs " << Describe(plain);
    EXPECT_TRUE(IsGreen(plain)) << Describe(plain);
}

TEST_F(ScreenshotTest, LampsLightTheirSurroundingsOnlyWhenOn) {
    Camera* camera = BuildField();
    // Low ambient light and no sun leave the ground nearly dark, so the lamp's share stands out.
    // The sun and the default ambient light would drown the difference measured below.
    scene->Extension<RenderSettings>().ambientSky = Vec3(0.1f);
    scene->Extension<RenderSettings>().ambientGround = Vec3(0.1f);
    scene->FindIncludingInactive("Sun")->SetActive(false);
    camera->SetClearMode(CameraClear::SolidColour);
    camera->SetClearColour({0, 0, 0, 1});
    GameObject* lampObject = scene->CreateObject("Lamp");
    lampObject->GetTransform().SetPosition({0, 1.2f, 0});
    auto* lamp = lampObject->AddComponent<Light>(LightType::Point);
    lamp->SetColour({1.0f, 0.8f, 0.3f});
    lamp->SetIntensity(2.0f);
    lamp->SetRange(4.0f);

    // The lamp object has no mesh and hides nothing. The spot is 1.2 m below it, well inside its 4
    // m range.
    const auto [x, y] = PixelOf(*camera, {0, 0, 0});  // the ground right under the lamp
    const Pixel lit = Frame().At(x, y);
    lamp->SetOn(false);
    const Pixel dark = Frame().At(x, y);
    // Red is compared because it is the strongest part of the lamp's colour. The limit on the dark
    // frame then shows that nothing else lit the ground.
    EXPECT_GT(lit.r, dark.r + 40) << Describe(lit) << " vs " << Describe(dark);
    EXPECT_LT(dark.r, 40) << Describe(dark);
}

// At night at the lowest quality the headlight must still show the track ahead;
// the point lamps beside it are left to their glowing bulbs there.
TEST_F(ScreenshotTest, AtEveryQualityTheHeadlightLightsTheWayAheadAndTheLampsTheGroundUnderThem) {
    // One ground quad of 400 m: at low quality its corners see nothing of a lamp,
    // so what lights it there is the light the lamps lay on their ground.
    Camera* camera = BuildField();
    scene->Extension<RenderSettings>().ambientSky = Vec3(0.1f);
    scene->Extension<RenderSettings>().ambientGround = Vec3(0.1f);
    scene->FindIncludingInactive("Sun")->SetActive(false);
    camera->SetClearMode(CameraClear::SolidColour);
    camera->SetClearColour({0, 0, 0, 1});
    GameObject* head = scene->CreateObject("Headlight");
    head->GetTransform().SetPosition({0, 1.2f, -3});
    auto* headlight = head->AddComponent<Light>(LightType::Spot);
    headlight->SetColour({1.0f, 1.0f, 0.9f});
    headlight->SetIntensity(2.0f);
    headlight->SetRange(12.0f);
    headlight->SetSpotAngle(50.0f);
    headlight->SetTarget(Vec3(0, 0, 3));  // down onto the way ahead, its object not turned
    const Vec3 way[] = {{0, 0, -2}, {0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}};
    headlight->SetGroundPath(way, std::size(way));
    GameObject* post = scene->CreateObject("Lamp");
    post->GetTransform().SetPosition({-3, 1.2f, 4});
    auto* lamp = post->AddComponent<Light>(LightType::Point);
    lamp->SetColour({1.0f, 0.8f, 0.3f});
    lamp->SetIntensity(2.0f);
    lamp->SetRange(3.0f);
    lamp->SetGroundDrop(1.2f);

    const auto [hx, hy] = PixelOf(*camera, {0, 0, 0.5f});  // the ground in the headlight's beam
    const auto [lx, ly] = PixelOf(*camera, {-3, 0, 4});    // the ground under the point lamp
    const auto [ox, oy] = PixelOf(*camera, {3, 0, 4});     // ground that neither lights
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
        SCOPED_TRACE(GraphicsQualityName(q));
        renderer->SetQuality(q);
        headlight->SetOn(true);
        lamp->SetOn(true);
        const Picture lit = Frame();
        headlight->SetOn(false);
        lamp->SetOn(false);
        const Picture dark = Frame();
        EXPECT_GT(lit.At(hx, hy).r, dark.At(hx, hy).r + 40) << Describe(lit.At(hx, hy)) << " vs " << Describe(dark.At(hx, hy));
        EXPECT_GT(lit.At(lx, ly).r, dark.At(lx, ly).r + 30) << Describe(lit.At(lx, ly)) << " vs " << Describe(dark.At(lx, ly));
        EXPECT_LT(lit.At(ox, oy).r, dark.At(ox, oy).r + 10) << "light where no lamp reaches: " << Describe(lit.At(ox, oy));
    }
}

TEST_F(ScreenshotTest, HigherDepthCamerasDrawOnTopInTheirViewportAndUiGoesOverAll) {
    BuildField();
    GameObject* overlay = scene->CreateObject("Overlay");
    auto* second = overlay->AddComponent<Camera>();
    // Above the first camera's depth, so this one draws later and its clear colour replaces the
    // field inside its viewport.
    second->SetDepth(5.0f);
    // Fractions of the frame: a quarter of 320 x 180 is an inset of 80 x 45 pixels at the bottom
    // left, which holds the sample at (10, 10).
    second->SetViewport({0.0f, 0.0f, 0.25f, 0.25f});
    second->SetClearMode(CameraClear::SolidColour);
    second->SetClearColour({1, 0, 1, 1});
    overlay->GetTransform().SetPosition({0, 100, 0});  // sees nothing but its clear colour
    ui->quads.push_back(UiQuad{Vec4(kWidth - 40, 0, 40, 30), Vec4(0, 0, 1, 1), Vec4(1, 1, 1, 1)});
    // A needle turned a quarter turn about its bottom-middle: it now points left.
    UiQuad needle;
    needle.rect = Vec4(160, 100, 6, 60);
    needle.colour = Vec4(1, 0.5f, 0, 1);
    needle.rotationDegrees = 90.0f;
    // A fraction of the rectangle: half of the 6 pixel width puts the pivot at x = 163, y = 100.
    // After the turn the needle covers about x 103 to 163 and y 97 to 103.
    needle.pivot = Vec2(0.5f, 0.0f);
    ui->quads.push_back(needle);

    const Picture pic = Frame();
    const Pixel inset = pic.At(10, 10);
    EXPECT_EQ(inset.r, 255);
    EXPECT_EQ(inset.g, 0);
    EXPECT_EQ(inset.b, 255);
    const Pixel white = pic.At(kWidth - 20, 15);
    EXPECT_EQ(white.r + white.g + white.b, 3 * 255) << Describe(white);
    // Forty pixels left of the pivot, inside the turned needle but outside the upright one.
    const Pixel needleLeft = pic.At(163 - 40, 100);
    EXPECT_EQ(needleLeft.r, 255) << Describe(needleLeft);
    EXPECT_NEAR(needleLeft.g, 128, 2);
    // Inside the needle as it would stand unturned (x 160 to 166, y 100 to 160). Its green of 0.5
    // would read 128 there.
    const Pixel needleUp = pic.At(163, 140);
    EXPECT_NE(needleUp.g, 128) << "needle not turned";
    EXPECT_EQ(renderer->LastFrameStats().cameras, 2);
}

TEST_F(ScreenshotTest, ScreenshotPngHoldsTheLastFrame) {
    BuildField();
    AddBox("Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    const Picture pic = Frame();
    // The process id keeps test processes running at the same time from writing over each other's
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("render-test-" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asks for four channels whatever the file holds, which the index arithmetic below relies on.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Row 0 of the file is the top of the picture.
    const auto at = [&](int x, int yFromBottom) {
        // The same flip as in Picture::At. The lambda reads through png, so it must not be called
        // after the image is freed.
        const unsigned char* p = png + ((h - 1 - yFromBottom) * w + x) * 4;
        return Pixel{p[0], p[1], p[2]};
    };
    // One point each on the box, in the sky and on the ground. PNG loses nothing, so the channels
    // must match exactly.
    for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2}, std::pair{5, kHeight - 3}, std::pair{kWidth / 2, 4}}) {
        const Pixel a = at(x, y);
        const Pixel b = pic.At(x, y);
        EXPECT_EQ(a.r, b.r);
        EXPECT_EQ(a.g, b.g);
        EXPECT_EQ(a.b, b.b);
    }
    EXPECT_EQ(png[3], 255);
    stbi_image_free(png);
    std::filesystem::remove(path);
    // A path that cannot be written has to be reported by the return value, not by an exception.
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-folder/x.png"));
}

TEST_F(ScreenshotTest, TexturesShowTheirTopRowAtTheTopAndUnlitColoursStayExact) {
    Camera* camera = BuildField();
    camera->SetClearMode(CameraClear::SolidColour);
    // A picture whose top row is red and bottom row blue, on a UI quad.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 0, 255, 255};
    auto picture = std::make_shared<Texture>(1, 2, px);
    // Without smoothing the two rows stay pure colours: on the 40 pixel quad red fills the upper
    // 20 rows and blue the lower 20, and the samples at y = 30 and 10 sit mid-band.
    picture->SetSmooth(false);
    UiQuad quad;
    quad.rect = Vec4(0, 0, 40, 40);
    quad.texture = picture;
    ui->quads.push_back(quad);
    // A plain quad between two quads of that picture: one UI draw, and the plain
    // one keeps its own colour.
    ui->quads.push_back(UiQuad{Vec4(50, 0, 20, 20), Vec4(0, 0, 1, 1), Vec4(0, 1, 0, 1)});
    quad.rect = Vec4(80, 0, 40, 40);
    // The list holds copies, so reusing the quad with a new rectangle leaves the first one where
    // it was.
    ui->quads.push_back(quad);
    // An unlit, unfogged grey box in the middle of the view.
    GameObject* box = scene->CreateObject("Grey");
    box->GetTransform().SetPosition({0, 1, 0});
    auto grey = Material::Unlit(Vec4(0.5f, 0.5f, 0.5f, 1));
    grey->fog = false;
    box->AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), grey);

    const Picture pic = Frame();
    EXPECT_TRUE(IsRed(pic.At(20, 30))) << Describe(pic.At(20, 30));
    EXPECT_TRUE(IsBlue(pic.At(20, 10))) << Describe(pic.At(20, 10));
    EXPECT_TRUE(IsRed(pic.At(100, 30))) << Describe(pic.At(100, 30));
    EXPECT_EQ(picture->Pixels(), px);  // kept unless the renderer is told to free them
    const Pixel plain = pic.At(60, 10);
    EXPECT_EQ(plain.r, 0);
    EXPECT_EQ(plain.g, 255);
    EXPECT_EQ(plain.b, 0);
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 2 + 1);  // ground and box, then the UI
    const Pixel centre = pic.At(kWidth / 2, kHeight / 2);
    // 0.5 * 255 is 127.5. Lighting, fog or a tone curve applied to the unlit box would push it
    // outside the tolerance of 2.
    EXPECT_NEAR(centre.r, 128, 2);
    EXPECT_NEAR(centre.g, 128, 2);
    EXPECT_NEAR(centre.b, 128, 2);
}

TEST_F(ScreenshotTest, WhitePicturesKeepTheirAlphaAndTakeTheQuadsColour) {
    BuildField()->SetClearMode(CameraClear::SolidColour);
    const Pixel background = Frame().At(20, 4);
    // White, opaque in the top row and clear in the bottom one (how font atlases
    // and the UI's shapes look), tinted red by its quad.
    auto picture = std::make_shared<Texture>(1, 2, std::vector<std::uint8_t>{255, 255, 255, 255, 255, 255, 255, 0});
    picture->SetSmooth(false);
    UiQuad quad;
    quad.rect = Vec4(0, 0, 40, 40);
    quad.texture = picture;
    quad.colour = Vec4(1, 0, 0, 1);
    ui->quads.push_back(quad);
    Picture pic = Frame();
    const Pixel top = pic.At(20, 36);
    EXPECT_EQ(top.r, 255);
    EXPECT_EQ(top.g, 0);
    EXPECT_EQ(top.b, 0);
    const Pixel bottom = pic.At(20, 4);
    EXPECT_EQ(bottom.r, background.r);
    EXPECT_EQ(bottom.g, background.g);
    EXPECT_EQ(bottom.b, background.b);

    // Coloured pixels in the same picture show their colours again.
    picture->SetPixels(1, 2, {0, 0, 255, 255, 0, 255, 0, 255});
    ui->quads[0].colour = Vec4(1);
    pic = Frame();
    EXPECT_TRUE(IsBlue(pic.At(20, 36))) << Describe(pic.At(20, 36));
    EXPECT_TRUE(IsGreen(pic.At(20, 4))) << Describe(pic.At(20, 4));

    // A coverage picture (one byte a pixel, as font atlases are kept) draws the
    // same way: opaque, half and clear rows, tinted red.
    auto coverage = Texture::Coverage(1, 3, {255, 128, 0});
    ASSERT_EQ(coverage->Channels(), 1);
    ASSERT_EQ(coverage->Pixels().size(), 3u);
    coverage->SetSmooth(false);
    ui->quads[0].texture = coverage;
    ui->quads[0].rect = Vec4(0, 0, 40, 60);
    ui->quads[0].colour = Vec4(1, 0, 0, 1);
    pic = Frame();
    const Pixel opaque = pic.At(20, 50);
    EXPECT_EQ(opaque.r, 255);
    EXPECT_EQ(opaque.g, 0);
    EXPECT_EQ(opaque.b, 0);
    const Pixel half = pic.At(20, 30);
    EXPECT_NEAR(half.r, (255 + background.r) / 2, 3) << Describe(half);
    EXPECT_NEAR(half.g, background.g / 2, 3) << Describe(half);
    const Pixel clear = pic.At(20, 10);
    EXPECT_EQ(clear.r, background.r);
    EXPECT_EQ(clear.g, background.g);
    EXPECT_EQ(clear.b, background.b);
}

TEST_F(ReleasingScreenshotTest, UploadedPicturesFreeTheirPixelsAndKeepDrawing) {
    BuildField()->SetClearMode(CameraClear::SolidColour);
    // Red over blue (rows from the top), on two UI quads: one upload serves both.
    auto picture = std::make_shared<Texture>(1, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
    picture->SetSmooth(false);
    UiQuad quad;
    quad.rect = Vec4(0, 0, 40, 40);
    quad.texture = picture;
    ui->quads.push_back(quad);
    quad.rect = Vec4(80, 0, 40, 40);
    ui->quads.push_back(quad);
    // Samples near the outer edges of the quads, away from the seam between the rows, so that the
    // same check also holds once smoothing mixes them.
    const auto expectRedOverBlue = [&](const Picture& pic, const std::string& when) {
        for (int x : {20, 100}) {
            EXPECT_TRUE(IsRed(pic.At(x, 36))) << when << ": " << Describe(pic.At(x, 36));
            EXPECT_TRUE(IsBlue(pic.At(x, 4))) << when << ": " << Describe(pic.At(x, 4));
        }
    };

    expectRedOverBlue(Frame(), "first frame");
    // Freed within the frame that uploaded them, though two quads use the picture. The size has to
    // outlive the pixels.
    EXPECT_FALSE(picture->HasPixels());
    EXPECT_TRUE(picture->Pixels().empty());
    EXPECT_EQ(picture->Width(), 1);
    EXPECT_EQ(picture->Height(), 2);
    expectRedOverBlue(Frame(), "from the GPU's copy");

    // Sampling changed after the pixels went: filtering (with mipmaps) and wrap
    // change on the GPU's copy.
    picture->SetSmooth(true);
    // With smoothing and repeat the edge rows also blend with the opposite side. At y = 36 the
    // sample is 6.5 pixels past the centre of the red row, about 0.325 of the way to the next blue
    // one: roughly (172, 0, 83), still red by the 2 to 1 rule.
    picture->SetRepeat(true);
    expectRedOverBlue(Frame(), "smooth, repeating");

    // New pixels go up and are freed in turn.
    picture->SetPixels(1, 1, {0, 255, 0, 255});
    const Picture green = Frame();
    EXPECT_TRUE(IsGreen(green.At(20, 20))) << Describe(green.At(20, 20));
    EXPECT_FALSE(picture->HasPixels());
}

TEST_F(ReleasingScreenshotTest, APictureMadeWithItsPainterIsPaintedOnceWhenFirstDrawn) {
    BuildField()->SetClearMode(CameraClear::SolidColour);
    int paintings = 0;
    auto picture = std::make_shared<Texture>(1, 1, [&paintings] {
        ++paintings;
        return std::vector<std::uint8_t>{0, 255, 0, 255};
    });
    EXPECT_EQ(paintings, 0) << "made, not yet painted";
    EXPECT_TRUE(picture->HasPixels());
    UiQuad quad;
    quad.rect = Vec4(0, 0, 40, 40);
    quad.texture = picture;
    ui->quads.push_back(quad);
    const Picture first = Frame();
    EXPECT_TRUE(IsGreen(first.At(20, 20))) << Describe(first.At(20, 20));
    EXPECT_EQ(paintings, 1);
    EXPECT_FALSE(picture->HasPixels()) << "freed once uploaded, like any picture";
    const Picture second = Frame();
    EXPECT_TRUE(IsGreen(second.At(20, 20))) << Describe(second.At(20, 20));
    EXPECT_EQ(paintings, 1);
}

TEST_F(ReleasingScreenshotTest, UploadedMeshesFreeTheirArraysAndKeepDrawing) {
    const Camera* camera = BuildField();
    MeshRenderer* box = AddBox("Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    // Shared with the renderer, so this pointer shows what the upload does to the mesh itself.
    const MeshPtr mesh = box->GetMesh();
    // Count and bounds are noted before the first frame, while the arrays they came from still
    // exist.
    const size_t triangles = mesh->TriangleCount();
    const Bounds bounds = mesh->GetBounds();
    const auto [cx, cy] = PixelOf(*camera, {0, 1, 0});
    // A 1 m box reaches x = 0.5 and a 2 m box x = 1.0, so this pixel tells which of the two is on
    // screen.
    const auto [ex, ey] = PixelOf(*camera, {0.9f, 1, 0});  // beyond the 1 m box, within a 2 m one

    Picture pic = Frame();
    EXPECT_TRUE(IsRed(pic.At(cx, cy))) << Describe(pic.At(cx, cy));
    // Proves the sample misses the small box; without this the red found there at the end would
    // show nothing.
    EXPECT_FALSE(IsRed(pic.At(ex, ey))) << Describe(pic.At(ex, ey));
    EXPECT_TRUE(mesh->Released());
    EXPECT_TRUE(mesh->positions.empty());
    EXPECT_TRUE(mesh->indices.empty());
    EXPECT_EQ(mesh->TriangleCount(), triangles);
    EXPECT_EQ(mesh->GetBounds().min, bounds.min);  // culling still knows where it is
    EXPECT_EQ(mesh->GetBounds().max, bounds.max);
    pic = Frame();
    EXPECT_TRUE(IsRed(pic.At(cx, cy))) << "from the GPU's copy: " << Describe(pic.At(cx, cy));

    // Filled again and finished, it is an ordinary mesh and goes up anew.
    const MeshPtr bigger = MeshBuilder::Box({2, 2, 2});
    mesh->positions = bigger->positions;
    mesh->normals = bigger->normals;
    mesh->uvs = bigger->uvs;
    mesh->colours = bigger->colours;
    mesh->indices = bigger->indices;
    // Comes after the arrays are filled. From here the mesh no longer counts as released, and the
    // next frame uploads the new shape in place of the old.
    mesh->Finish();
    EXPECT_FALSE(mesh->Released());
    pic = Frame();
    EXPECT_TRUE(IsRed(pic.At(ex, ey))) << Describe(pic.At(ex, ey));
    EXPECT_TRUE(mesh->Released());
}

// Stands outside the fixture because it needs a window made with other options.
TEST(ScreenshotGlesTest, TheSameScenesDrawOnOpenGlEs) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.preferGles = true;
    std::string error;
    auto window = Window::Create(options, &error);
    if (!window) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    // The ES request is a preference, so a window may come back with desktop GL, which would test
    // nothing new.
    if (!window->IsGles()) GTEST_SKIP() << "no OpenGL ES context here";
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    {
        // Scoped so that the engine and its GL objects go while the window's context is still
        // alive. The pixels live outside the block and are checked after it.
        Engine engine;
        auto& renderer = engine.AddSystem(std::make_unique<RenderSystem>(*window));
        ASSERT_TRUE(renderer.IsReady());
        // Here the scene is built by its registered builder when LoadScene() runs. It has no
        // ground, just a box, a sun and a camera.
        engine.Scenes().Register("Test", [](Scene& scene) {
            GameObject* box = scene.CreateObject("Red");
            box->GetTransform().SetPosition({0, 1, 0});
            box->AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), Material::Lit(Vec4(0.9f, 0.1f, 0.1f, 1)));
            scene.CreateObject("Sun")->AddComponent<Light>(LightType::Directional)->GetTransform().SetEulerAngles(
                {50, 20, 0});
            GameObject* cam = scene.CreateObject("Camera");
            cam->GetTransform().SetPosition({0, 1.5f, -6});
            cam->AddComponent<Camera>()->LookAt({0, 1, 0});
        });
        engine.Scenes().LoadScene("Test");
        engine.Frame(1.0 / 60.0);
        ASSERT_TRUE(renderer.ReadLastFrame(rgba, w, h));
    }
    const Picture pic(std::move(rgba), w, h);
    EXPECT_TRUE(IsRed(pic.At(kWidth / 2, kHeight / 2))) << Describe(pic.At(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(IsBlue(pic.At(5, kHeight - 3))) << Describe(pic.At(5, kHeight - 3));
}

TEST_F(ScreenshotTest, ResizingTheWindowResizesTheFrameAndTheScreenService) {
    Screen* screen = engine->GetServices().Get<Screen>();
    // A wrong value on purpose: the frame must put the real size back. The scene is still empty,
    // so this has to work without a camera.
    screen->width = 1;
    engine->Frame(1.0 / 60.0);
    EXPECT_EQ(screen->width, kWidth);
    EXPECT_EQ(screen->height, kHeight);

    BuildField();
    window->Resize(200, 100);
    int events = 0;
    // The events are pumped before the new size is checked and drawn with; the callback counts
    // those handed on.
    EXPECT_TRUE(window->PumpEvents([&events](const void* e) { events += e != nullptr ? 1 : 0; }));
    EXPECT_GT(events, 0);
    EXPECT_EQ(window->Width(), 200);
    EXPECT_EQ(window->Height(), 100);
    const Picture pic = Frame();
    EXPECT_EQ(pic.Width(), 200);
    EXPECT_EQ(pic.Height(), 100);
    EXPECT_EQ(screen->width, 200);
    EXPECT_EQ(screen->height, 100);
    // Three rows below the top of the smaller picture: Picture uses the size that came with the
    // frame, not the constants.
    EXPECT_TRUE(IsBlue(pic.At(5, 97))) << Describe(pic.At(5, 97));
}

TEST_F(ScreenshotTest, QualityLevelsLeaveOutDistantCopiesLampsAndMultisampling) {
    struct Case {
        GraphicsQuality quality;
        bool farCopyDrawn;  // 300 m away: beyond Low's draw distance
        bool lampShines;
        bool multisampled;
    };
    Camera* camera = BuildField();
    // Pushes the far plane well past the distant post, 306 m from the camera, so that if it is
    // missing the quality level's draw distance dropped it.
    camera->SetClipPlanes(0.1f, 1000.0f);
    MeshRenderer* red = AddBox("Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    auto* posts = scene->CreateObject("Posts")->AddComponent<InstancedMeshRenderer>(
        MeshBuilder::Box({0.2f, 1.0f, 0.2f}), Material::Lit(Vec4(0.2f, 0.2f, 0.9f, 1)));
    posts->Add(Vec3(2.0f, 0.5f, 4.0f));
    posts->Add(Vec3(0.0f, 0.5f, 300.0f));
    GameObject* lampObject = scene->CreateObject("Lamp");
    lampObject->GetTransform().SetPosition({-2.0f, 0.6f, 0});
    auto* lamp = lampObject->AddComponent<Light>(LightType::Point);
    lamp->SetColour({1.0f, 0.2f, 0.2f});
    lamp->SetIntensity(3.0f);
    lamp->SetRange(3.0f);
    const auto [lx, ly] = PixelOf(*camera, {-2.0f, 0.0f, 0.0f});  // the ground under the lamp
    const auto [bx, by] = PixelOf(*camera, {0, 1, 0});
    for (const Case& c : {Case{GraphicsQuality::Low, false, false, false}, Case{GraphicsQuality::Medium, true, true, true},
                          Case{GraphicsQuality::High, true, true, true}}) {
        SCOPED_TRACE(GraphicsQualityName(c.quality));
        renderer->SetQuality(c.quality);
        // The previous pass left the lamp off.
        lamp->SetOn(true);
        red->GetGameObject().SetActive(true);
        const Picture withLamp = Frame();
        // At Low 3 instances leave 1 post; at the other levels 4 leave 2. Counting does not depend
        // on how few pixels a distant post covers.
        const int drawnPosts = renderer->LastFrameStats().instances - 2;  // less the ground and the box
        EXPECT_EQ(drawnPosts, c.farCopyDrawn ? 2 : 1);
        EXPECT_TRUE(IsRed(withLamp.At(bx, by))) << Describe(withLamp.At(bx, by));  // lit surfaces at every level
        lamp->SetOn(false);
        const Picture withoutLamp = Frame();
        // The sun and the ambient light are the same in both frames and cancel out, leaving what
        // the lamp adds.
        const int glow = withLamp.At(lx, ly).r - withoutLamp.At(lx, ly).r;
        if (c.lampShines) {
            EXPECT_GT(glow, 30);
        } else {
            EXPECT_LT(glow, 5);
        }
        if (!c.multisampled) {
            EXPECT_EQ(renderer->Samples(), 1);
        }
    }
}

TEST_F(ScreenshotTest, DistantCopiesUseTheFarMeshOrNoneAtAll) {
    BuildField();
    auto* trees = scene->CreateObject("Trees")->AddComponent<InstancedMeshRenderer>(
        MeshBuilder::Sphere(0.5f, 12, 8), Material::Lit(Vec4(0.2f, 0.7f, 0.2f, 1)));
    trees->Add(Vec3(1.0f, 0.5f, 2.0f));   // 8 m from the camera
    trees->Add(Vec3(-1.0f, 0.5f, 40.0f)); // 46 m
    // With no far mesh, copies beyond 20 m are dropped: the tree at 8 m stays and the one at 46 m
    // goes.
    trees->SetFarMesh(nullptr, 20.0f);
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().instances, 1 + 1);  // ground and the near tree
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 2);
    // A coarser sphere now stands in beyond 20 m, so both trees are drawn again, each with its own
    // mesh.
    trees->SetFarMesh(MeshBuilder::Sphere(0.5f, 5, 3), 20.0f);
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().instances, 1 + 2);
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);  // the near and the far mesh are two draws
    trees->SetFarMesh(nullptr, 0.0f);  // off: the detailed mesh everywhere
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().instances, 1 + 2);
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 2);
}

TEST_F(ScreenshotTest, AReducedRenderScaleStretchesTheSceneOverTheWindowAndKeepsTheUiAtFullPixels) {
    const Camera* camera = BuildField();
    AddBox("Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    AddBox("Blue", {2.5f, 1, 0}, {0.1f, 0.2f, 0.9f, 1});
    // A white line one pixel wide: drawn at the scene's half size it would be
    // smeared over two pixels or lost.
    ui->quads.push_back(UiQuad{Vec4(101, 20, 1, 60), Vec4(0, 0, 1, 1), Vec4(1, 1, 1, 1)});
    const int fullSamples = Frame().Width() > 0 ? renderer->Samples() : 0;

    renderer->SetRenderScale(0.5f);
    const Picture pic = Frame();
    ASSERT_EQ(pic.Width(), kWidth);
    ASSERT_EQ(pic.Height(), kHeight);
    EXPECT_EQ(renderer->SceneWidth(), kWidth / 2);
    EXPECT_EQ(renderer->SceneHeight(), kHeight / 2);
    ExpectStretchedSceneUnderASharpLine(pic);
    // The blue box where the camera sees it.
    const auto [bx, by] = PixelOf(*camera, {2.5f, 1, 0});
    EXPECT_TRUE(IsBlue(pic.At(bx, by))) << Describe(pic.At(bx, by));

    // Held to its range; back at 1 the scene is drawn at the window's size again.
    renderer->SetRenderScale(0.1f);
    EXPECT_FLOAT_EQ(renderer->RenderScale(), RenderSystem::kMinRenderScale);
    renderer->SetRenderScale(3.0f);
    EXPECT_FLOAT_EQ(renderer->RenderScale(), 1.0f);
    Frame();
    EXPECT_EQ(renderer->SceneWidth(), kWidth);
    EXPECT_EQ(renderer->Samples(), fullSamples);
}

namespace {

/// The same scene and UI drawn once by a renderer of the given kind, as the
/// second frame shows it (null when no offscreen GL context can be had).
std::optional<Picture> DrawTheTestScene(bool intoWindow, GraphicsQuality quality, float scale) {
    WindowOptions windowOptions{kWidth, kHeight, "render test"};
    windowOptions.depthBuffer = intoWindow;
    std::string error;
    auto window = Window::Create(windowOptions, &error);
    if (!window) return std::nullopt;
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    {
        Engine engine;
        auto ui = std::make_shared<UiDrawList>();
        engine.GetServices().Set<UiDrawList>(ui);
        RenderOptions options;
        options.drawIntoWindow = intoWindow;
        auto& renderer = engine.AddSystem(std::make_unique<RenderSystem>(*window, options));
        renderer.SetQuality(quality);
        renderer.SetRenderScale(scale);
        engine.Scenes().Register("Test", [](Scene& scene) {
            scene.CreateObject("Ground")->AddComponent<MeshRenderer>(MeshBuilder::Plane(400, 400),
                                                                      Material::Lit(Vec4(0.35f, 0.6f, 0.25f, 1)));
            for (const auto& [x, colour] : {std::pair{0.0f, Vec4(0.9f, 0.1f, 0.1f, 1)},
                                           std::pair{2.5f, Vec4(0.1f, 0.2f, 0.9f, 1)}}) {
                GameObject* box = scene.CreateObject("Box");
                box->GetTransform().SetPosition({x, 1, 0});
                box->AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), Material::Lit(colour));
            }
            scene.CreateObject("Sun")->AddComponent<Light>(LightType::Directional)->GetTransform().SetEulerAngles(
                {50, -30, 0});
            GameObject* cam = scene.CreateObject("Camera");
            cam->GetTransform().SetPosition({0, 1.5f, -6});
            cam->AddComponent<Camera>()->LookAt({0, 1, 0});
        });
        engine.Scenes().LoadScene("Test");
        // A one-pixel line, a see-through card and a coverage picture on top.
        ui->quads.push_back(UiQuad{Vec4(101, 20, 1, 60), Vec4(0, 0, 1, 1), Vec4(1, 1, 1, 1)});
        ui->quads.push_back(UiQuad{Vec4(200, 100, 80, 50), Vec4(0, 0, 1, 1), Vec4(0, 0, 0, 0.5f)});
        UiQuad glyph;
        glyph.rect = Vec4(30, 120, 24, 40);
        glyph.texture = Texture::Coverage(2, 2, {255, 0, 96, 200});
        glyph.colour = Vec4(1, 0.9f, 0.2f, 1);
        ui->quads.push_back(glyph);
        engine.Frame(1.0 / 60.0);
        renderer.CaptureNextFrame();
        engine.Frame(1.0 / 60.0);
        if (!renderer.ReadLastFrame(rgba, w, h)) return std::nullopt;
    }
    return Picture(std::move(rgba), w, h);
}

}  // namespace

TEST(WindowDrawnRendererTest, DrawsWhatItsOwnFrameBufferWouldAtEveryQualityAndScale) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const GraphicsQuality quality : {GraphicsQuality::Low, GraphicsQuality::High}) {
        for (const float scale : {1.0f, 0.5f}) {
            SCOPED_TRACE(std::string(GraphicsQualityName(quality)) + " at scale " + std::to_string(scale));
            const std::optional<Picture> own = DrawTheTestScene(false, quality, scale);
            if (!own) GTEST_SKIP() << "no offscreen GL context on this machine";
            const std::optional<Picture> direct = DrawTheTestScene(true, quality, scale);
            ASSERT_TRUE(direct.has_value());
            ASSERT_EQ(direct->Width(), kWidth);
            ASSERT_EQ(direct->Height(), kHeight);
            int largest = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const Pixel a = own->At(x, y);
                    const Pixel b = direct->At(x, y);
                    largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                }
            }
            EXPECT_LE(largest, 2);
            // Not one picture of one colour: the scene and the UI are in it.
            EXPECT_TRUE(IsRed(direct->At(kWidth / 2, kHeight / 2))) << Describe(direct->At(kWidth / 2, kHeight / 2));
            EXPECT_EQ(direct->At(101, 50).r + direct->At(101, 50).g + direct->At(101, 50).b, 3 * 255);
        }
    }
}

TEST_F(WindowDrawnScreenshotTest, AScreenshotIsTheNextFrameAndNothingIsKeptUnasked) {
    BuildField();
    AddBox("Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    engine->Frame(1.0 / 60.0);
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    EXPECT_FALSE(renderer->ReadLastFrame(rgba, w, h));  // shown and gone

    const std::string path =
        (std::filesystem::temp_directory_path() / ("render-test-window-" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    engine->Frame(1.0 / 60.0);
    int channels = 0;
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    const unsigned char* middle = png + ((h / 2) * w + w / 2) * 4;
    EXPECT_TRUE(IsRed(Pixel{middle[0], middle[1], middle[2]}));
    const unsigned char* top = png + (2 * w + 5) * 4;  // the sky in the file's top rows
    EXPECT_TRUE(IsBlue(Pixel{top[0], top[1], top[2]}));
    stbi_image_free(png);
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->ReadLastFrame(rgba, w, h));  // the frame written is kept too
}

TEST_F(WindowDrawnScreenshotTest, AReducedRenderScaleStillKeepsTheUiAtFullPixels) {
    BuildField();
    AddBox("Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    ui->quads.push_back(UiQuad{Vec4(101, 20, 1, 60), Vec4(0, 0, 1, 1), Vec4(1, 1, 1, 1)});
    renderer->SetRenderScale(0.5f);
    const Picture pic = Frame();
    EXPECT_EQ(renderer->SceneWidth(), kWidth / 2);
    ExpectStretchedSceneUnderASharpLine(pic);
}
