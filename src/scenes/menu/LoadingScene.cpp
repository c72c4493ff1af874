/*
 * Builds the loading screen and turns a scene's internal name into the words shown to the player.
 * The scenery, train and spinner are put together from simple tinted shapes, with the moving parts
 * grouped under transparent holders. The LoadingPage component is created before the label that
 * asks it for the scene to load, and it then receives the train. The progress bar component reads
 * from the same page and gets the fill and the percent text to update.
 */
#include "scenes/menu/LoadingScene.h"

#include <cmath>

#include "core/SceneNames.h"
#include "meta/LoadingPage.h"
#include "meta/LoadingRotate.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiShapes.h"
#include "scenes/kit/Hud.h"
#include "meta/LoadingProgressBar.h"

namespace game {

using namespace engine;
namespace Colours = kit::Colours;

namespace {

/// Where the train picture starts (local x); it slides to LoadingPage::kTrainEndX.
constexpr float kTrainStartX = -560.0f;

// The position is measured from the parent's centre, with y upwards. Taking the shape out of
// pointer hits keeps the decoration from catching clicks.
Image* Shape(Scene& scene, const char* name, GameObject* parent, Vec2 at, Vec2 size, Vec4 colour, SpritePtr sprite) {
    Image* image = UiFactory::CreateImage(scene, name, parent, RectLayout::Anchored(Anchor::kCenter, at, size), colour,
                                          std::move(sprite));
    image->SetRaycastTarget(false);
    return image;
}

/// A steam locomotive and a coach facing right, drawn with rounded shapes.
GameObject* TrainPicture(Scene& scene, GameObject* parent) {
    // A fully transparent image serves as the holder, so moving this one object moves the whole
    // train.
    Image* train = UiFactory::CreateImage(scene, "train", parent,
                                          RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, 40.0f), Vec2(380.0f, 130.0f)),
                                          Vec4(0.0f));
    train->SetRaycastTarget(false);
    GameObject* t = &train->GetGameObject();
    const SpritePtr round = UiShapes::RoundedRect(14);
    const SpritePtr disc = UiShapes::Circle(64);
    const Vec4 coach(0.13f, 0.45f, 0.80f, 1.0f);
    const Vec4 loco(0.84f, 0.20f, 0.16f, 1.0f);
    const Vec4 dark(0.14f, 0.15f, 0.18f, 1.0f);
    // The coach covers x from -180 to -20 and the cab begins at 15, which leaves a gap of 35 units
    // between the two vehicles.
    Shape(scene, "Coach", t, Vec2(-100.0f, 2.0f), Vec2(160.0f, 70.0f), coach, round);
    for (float x : {-150.0f, -100.0f, -50.0f}) {
        Shape(scene, "Window", t, Vec2(x, 12.0f), Vec2(30.0f, 24.0f), Vec4(0.85f, 0.93f, 1.0f, 1.0f), round);
    }
    Shape(scene, "Boiler", t, Vec2(110.0f, -6.0f), Vec2(150.0f, 52.0f), loco, round);
    // The cab covers x from 15 to 73 and the boiler starts at 35, so they overlap and read as one
    // body.
    Shape(scene, "Cab", t, Vec2(44.0f, 10.0f), Vec2(58.0f, 86.0f), loco, round);
    Shape(scene, "CabRoof", t, Vec2(44.0f, 56.0f), Vec2(72.0f, 14.0f), dark, round);
    Shape(scene, "Chimney", t, Vec2(160.0f, 34.0f), Vec2(22.0f, 36.0f), dark, round);
    // The first two wheels belong to the coach and the other three to the locomotive.
    for (float x : {-150.0f, -50.0f, 60.0f, 110.0f, 160.0f}) {
        Shape(scene, "Wheel", t, Vec2(x, -40.0f), Vec2(38.0f, 38.0f), dark, disc);
    }
    t->GetTransform().SetLocalPosition(Vec3(kTrainStartX, 0.0f, 0.0f));
    return t;
}

/// Eight dots fading round a circle: turning, it reads as a spinner.
GameObject* Spinner(Scene& scene, GameObject* parent) {
    // The pivot is the holder's centre so that it turns on the spot. With its centre 70 units from
    // both edges and a half size of 48, it stays 22 units clear of the corner.
    Image* spinner = UiFactory::CreateImage(scene, "Spinner", parent,
                                            RectLayout::Anchored(Anchor::kBottomRight, Vec2(-70.0f, 70.0f), Vec2(96.0f, 96.0f),
                                                                 Vec2(0.5f)),
                                            Vec4(0.0f));
    spinner->SetRaycastTarget(false);
    GameObject* s = &spinner->GetGameObject();
    const SpritePtr disc = UiShapes::Circle(32);
    for (int i = 0; i < 8; ++i) {
        // Sine for x and cosine for y put dot 0 at the top and go clockwise: dot 2, at 90 degrees,
        // lands at (36, 0). Opacity climbs from 0.25 at dot 0 to 1 at dot 7, so the tail fades
        // behind a clockwise turn.
        const float a = glm::radians(45.0f * static_cast<float>(i));
        Shape(scene, "Dot", s, Vec2(36.0f * std::sin(a), 36.0f * std::cos(a)), Vec2(20.0f, 20.0f),
              Vec4(1.0f, 1.0f, 1.0f, 0.25f + 0.75f * static_cast<float>(i) / 7.0f), disc);
    }
    // The component sits on the holder, so the dots need no movement of their own.
    s->AddComponent<LoadingRotate>();
    return s;
}

}  // namespace

// Compares complete names and falls back to the name itself, so an unknown scene still shows some
// text.
std::string LoadingTitle(const std::string& sceneName) {
    if (sceneName == SceneNames::kMenu) return "Main menu";
    if (sceneName == SceneNames::kTrainSelection) return "Garage";
    if (sceneName == SceneNames::kLevelSelection) return "Level selection";
    // Building the candidate names leaves the naming scheme to SceneNames instead of parsing
    // digits here. Numbers above 99 are not recognised and show the raw scene name.
    for (int n = 1; n <= 99; ++n) {
        if (sceneName == SceneNames::DrivingLevel(n)) return "Level " + std::to_string(n);
        if (sceneName == SceneNames::PaperTrainLevel(n)) return "Toy trains " + std::to_string(n);
    }
    return sceneName;
}

void BuildLoadingScene(Scene& scene) {
    Engine::BuildScope build(scene.GetEngine());
    auto* camera = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->SetClearMode(CameraClear::SolidColour);
    camera->SetClearColour(Vec4(0.42f, 0.68f, 0.92f, 1.0f));

    GameObject* root = &UiFactory::CreateCanvas(scene, "Canvas")->GetGameObject();
    UiFactory::CreateImage(scene, "Hills", root, RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f, 0.42f), 0, 0, 0, 0).Bleeding(),
                           Vec4(0.45f, 0.70f, 0.34f, 1.0f))
        ->SetRaycastTarget(false);
    UiFactory::CreateImage(scene, "Rails", root,
                           RectLayout::Stretch(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), 0.0f, -36.0f, 0.0f, 24.0f).Bleeding(),
                           Vec4(0.36f, 0.33f, 0.30f, 1.0f))
        ->SetRaycastTarget(false);

    // A few clouds of overlapping discs, clear of the titles in the middle.
    const SpritePtr puff = UiShapes::Circle(64);
    // In the outer list z is the cloud's scale, in the inner one a disc's diameter. The cloud at
    // (380, 280) with scale 0.8 gets its first disc at x = 380 - 50 * 0.8 = 340 with a diameter of
    // 70 * 0.8 = 56.
    for (const Vec3 cloud : {Vec3(-430.0f, 250.0f, 1.0f), Vec3(380.0f, 280.0f, 0.8f), Vec3(470.0f, 150.0f, 0.6f)}) {
        for (const Vec3 part : {Vec3(-50.0f, 0.0f, 70.0f), Vec3(0.0f, 18.0f, 96.0f), Vec3(55.0f, 2.0f, 74.0f)}) {
            const float size = part.z * cloud.z;
            Shape(scene, "Cloud", root, Vec2(cloud.x + part.x * cloud.z, cloud.y + part.y * cloud.z), Vec2(size, size),
                  Vec4(1.0f, 1.0f, 1.0f, 0.9f), puff);
        }
    }

    // Must come before the "LoadingWhat" label, whose text is taken from this page.
    auto* page = scene.CreateObject("LoadingPage")->AddComponent<LoadingPage>();
    kit::Label(scene, "LoadingTitle", root, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -70.0f), Vec2(1000.0f, 80.0f)),
               "LOADING", 64.0f);
    kit::Label(scene, "LoadingWhat", root, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -150.0f), Vec2(1000.0f, 60.0f)),
               LoadingTitle(page->SceneToLoad()), 44.0f, TextAnchor::MiddleCenter, FontStyle::Regular);
    page->train = TrainPicture(scene, root);

    Image* track = UiFactory::CreatePanel(scene, "ProgressTrack", root,
                                          RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 120.0f), Vec2(760.0f, 48.0f)),
                                          Vec4(0.05f, 0.08f, 0.13f, 0.75f), 24);
    // Both horizontal anchors are 0, so the fill starts with no width at the track's left end, in
    // step with the "0 %" text.
    Image* fill = UiFactory::CreatePanel(scene, "Progress", &track->GetGameObject(),
                                         RectLayout::Stretch(Vec2(0.0f), Vec2(0.0f, 1.0f), 0.0f, 0.0f, 0.0f, 0.0f),
                                         Vec4(0.98f, 0.78f, 0.20f, 1.0f), 24);
    Text* percent = kit::Label(scene, "ProgressText", &track->GetGameObject(), RectLayout::Fill(), "0 %", 30.0f);
    // The bar needs these three links: the page as its source, the fill's rectangle to size and
    // the text to write.
    auto* bar = track->GetGameObject().AddComponent<LoadingProgressBar>();
    bar->page = page;
    bar->fill = fill->GetGameObject().GetComponent<RectTransform>();
    bar->percent = percent;
    Spinner(scene, root);
    // The little train chuffs along while it slides.
    auto* chuff = scene.CreateObject("LoadingSound")->AddComponent<AudioSource>();
    chuff->SetClip(SynthClips::ToyEngine());
    chuff->SetLoop(true);
    chuff->SetVolume(0.35f);
    // Nothing in this builder starts the sound, so it relies on this flag.
    chuff->SetPlayOnAwake(true);
}

}  // namespace game
