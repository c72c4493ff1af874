/*
 * Builds a loading screen and a level chooser entirely from code and registers their builders with
 * the scene manager. Both begin with Backdrop, which makes the camera, canvas and title and
 * returns the canvas object that the rest is parented to. A level button stores its number in
 * GameEnums before leaving through GoThroughLoading, and the home button leaves the same way. In
 * the loading scene a LoadingPlaceholder component does the waiting and loading; the builder only
 * hands it the text and the bar it drives.
 */
#include "scenes/level/PlaceholderScenes.h"

#include <algorithm>
#include <string>

#include "core/GameEnums.h"
#include "core/LoadingScreen.h"
#include "core/SceneIds.h"
#include "core/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/level/LoadingPlaceholder.h"

namespace game {

using namespace engine;

namespace {

GameObject* Backdrop(Scene& scene, const std::string& title, Vec4 colour) {
    auto* camera = scene.CreateObject(ObjectNames::kMainCamera)->AddComponent<Camera>();
    camera->SetClearMode(CameraClear::SolidColour);
    camera->SetClearColour(colour);
    GameObject* root = &UiFactory::CreateCanvas(scene, "Canvas")->GetGameObject();
    Text* t = UiFactory::CreateText(scene, "Title", root,
                                    RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -60.0f), Vec2(1000.0f, 90.0f)), title,
                                    60.0f, Vec4(1.0f), TextAnchor::MiddleCenter, FontStyle::Bold);
    t->SetShadow(true);
    UiFactory::CreateText(scene, "Note", root,
                          RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 30.0f), Vec2(1000.0f, 40.0f)),
                          "(a stand-in until this screen is built)", 22.0f, Vec4(1.0f, 1.0f, 1.0f, 0.7f));
    return root;
}

Button* BigButton(Scene& scene, GameObject* root, const char* name, const char* label, Vec2 at, Vec4 colour,
                  std::function<void()> action) {
    ButtonStyle style;
    style.colour = colour;
    style.fontSize = 34.0f;
    Button* b = UiFactory::CreateButton(scene, name, root, RectLayout::Anchored(Anchor::kCenter, at, Vec2(300.0f, 100.0f)),
                                        label, style);
    b->OnClick().AddListener(std::move(action));
    return b;
}

}  // namespace

void BuildLoadingPlaceholder(Scene& scene) {
    GameObject* root = Backdrop(scene, "LOADING", Vec4(0.10f, 0.16f, 0.26f, 1.0f));
    auto* loading = scene.CreateObject("Loading")->AddComponent<LoadingPlaceholder>();
    loading->status = UiFactory::CreateText(scene, "Status", root,
                                            RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, 40.0f), Vec2(900.0f, 50.0f)),
                                            "Loading ...", 32.0f);
    Image* track = UiFactory::CreatePanel(scene, "ProgressTrack", root,
                                          RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, -40.0f), Vec2(700.0f, 40.0f)),
                                          Vec4(0.05f, 0.07f, 0.12f, 0.9f), 16);
    // The right anchor starts at 0, so the bar is empty at first. As a child of the track its
    // anchors are shares of the track's width, which is why LoadingPlaceholder::Update can write
    // the progress straight into them.
    Image* fill = UiFactory::CreatePanel(scene, "Progress", &track->GetGameObject(),
                                         RectLayout::Stretch(Vec2(0.0f), Vec2(0.0f, 1.0f), 0.0f, 0.0f, 0.0f, 0.0f),
                                         Vec4(0.98f, 0.78f, 0.20f, 1.0f), 16);
    loading->progress = fill->GetGameObject().GetComponent<RectTransform>();
}

void BuildLevelSelectionPlaceholder(Scene& scene) {
    GameObject* root = Backdrop(scene, "CHOOSE A LEVEL", Vec4(0.20f, 0.16f, 0.26f, 1.0f));
    Engine* engine = &scene.GetEngine();
    // Every driving level the game has, the ones not yet unlocked greyed out.
    const KeyValueStore* store = engine->GetServices().Get<KeyValueStore>();
    // Level 1 stays open when there is no store and when the stored count is below 1.
    const int unlocked = std::max(1, store != nullptr ? store->GetInt(GameEnums::sTotalUnlockedLevels) : 1);
    int shown = 0;
    for (int level = 1; level <= GameEnums::iTotalLevels; ++level) {
        // Levels without a registered scene get no button. The grid cell comes from `shown`, not
        // `level`, so a skipped level leaves no gap.
        if (!engine->Scenes().Has(SceneNames::DrivingLevel(level))) continue;
        // Three buttons to a row, 330 apart, each row 130 lower: the fifth button (shown = 4) is
        // in column 1 of row 1, at (0, -40).
        const Vec2 at(-330.0f + 330.0f * static_cast<float>(shown % 3), 90.0f - 130.0f * static_cast<float>(shown / 3));
        const std::string name = SceneNames::DrivingLevel(level);
        const std::string label = "LEVEL " + std::to_string(level);
        // The click runs long after this loop has ended, so the action captures the engine pointer
        // and the level number by value; a reference to either local would dangle.
        Button* button = BigButton(scene, root, name.c_str(), label.c_str(), at, Vec4(0.18f, 0.64f, 0.32f, 1),
                                   [engine, level] {
                                       GameEnums::iCurrentLevel = level;
                                       GoThroughLoading(*engine, SceneNames::DrivingLevel(level));
                                   });
        button->SetInteractable(level <= unlocked);
        ++shown;
    }
    BigButton(scene, root, "Home", "HOME", Vec2(0.0f, -230.0f), Vec4(0.13f, 0.52f, 0.90f, 1),
              [engine] { GoThroughLoading(*engine, SceneNames::kMenu); });
}

void RegisterPlaceholderScenes(Engine& engine) {
    SceneManager& scenes = engine.Scenes();
    // The check sees only what is registered before this call, so a builder that should take
    // precedence has to be registered first.
    if (!scenes.Has(SceneNames::kLoading)) scenes.Register(SceneNames::kLoading, &BuildLoadingPlaceholder);
    if (!scenes.Has(SceneNames::kLevelSelection)) scenes.Register(SceneNames::kLevelSelection, &BuildLevelSelectionPlaceholder);
}

}  // namespace game
