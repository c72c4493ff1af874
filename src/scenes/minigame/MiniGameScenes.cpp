/*
 * Registers the mini-levels as scenes and builds one from its JSON file when it is loaded.
 * RegisterMiniGameScenes reads the files once at the start for their star times and to see which
 * exist; each registered builder later reads its file again. A readable level goes to
 * BuildMiniLevelScene, which makes the board first, since the HUD and the autopilot need its
 * pointers. A level that cannot be read gets a plain error screen with a way back to the menu.
 */
#include "scenes/minigame/MiniGameScenes.h"

#include <memory>

#include "core/SceneNames.h"
#include "minigame/AddForce.h"
#include "minigame/Audios.h"
#include "minigame/InGameManager.h"
#include "minigame/LevelCompleteScript.h"
#include "minigame/LevelManagerPaperTrain.h"
#include "minigame/SignalHelpManager.h"
#include "minigame/SoundManagerPaperTrain.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/kit/Paint.h"
#include "minigame/MiniAutopilot.h"
#include "minigame/MiniTutorial.h"
#include "scenes/kit/SceneSound.h"
#include "scenes/minigame/MiniBoard.h"
#include "scenes/minigame/MiniHud.h"
#include "scenes/minigame/MiniLevelFile.h"
#include "scenes/minigame/ToyTrains.h"

namespace game {

namespace {

/// What a mini-level shows when its data cannot be read: the reason and a way home.
void BuildBrokenMiniLevel(engine::Scene& scene, const std::string& reason) {
    scene.CreateObject("Main Camera")->AddComponent<engine::Camera>()->SetClearMode(engine::CameraClear::SolidColour);
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(scene, "LevelCanvas");
    engine::UiFactory::CreateText(scene, "LevelError", &canvas->GetGameObject(),
                                  engine::RectLayout::Anchored(engine::Anchor::kCenter, engine::Vec2(0, 80), engine::Vec2(1100, 200)),
                                  "This mini-level could not be loaded:\n" + reason, 28.0f)
        ->SetShadow(true);
    // The listener runs long after this function, so it copies this pointer and does not capture
    // the `scene` reference. The name does not hide the namespace, because a name before :: is
    // looked up among namespaces and types only.
    engine::Engine* engine = &scene.GetEngine();
    engine::UiFactory::CreateButton(scene, "Home", &canvas->GetGameObject(),
                                    engine::RectLayout::Anchored(engine::Anchor::kCenter, engine::Vec2(0, -120), engine::Vec2(280, 90)),
                                    "HOME")
        ->OnClick()
        .AddListener([engine] { engine->Scenes().LoadScene(SceneNames::kMenu); });
}

void BuildLevelController(engine::Scene& scene, const MiniLevelData& level) {
    engine::GameObject* g = scene.CreateObject("LevelManager");
    auto* manager = g->AddComponent<LevelManagerPaperTrain>();
    manager->total_train = level.totalTrain;
    manager->current_level = level.level;
    auto* source = g->AddComponent<engine::AudioSource>();
    source->SetVolume(0.8f);
    g->AddComponent<SoundManagerPaperTrain>();
    auto* audios = scene.CreateObject("Audios")->AddComponent<Audios>();
    audios->_trainEngine = engine::SynthClips::ToyEngine();
    audios->trainBake = engine::SynthClips::BrakeSquealOnce();
    audios->LC_Sound = engine::SynthClips::JingleWon();
    audios->LF_Sound = engine::SynthClips::JingleLost();
}

void Room(engine::Scene& scene) {
    kit::SkyLook look;
    // The table's far corners are about 83 from the camera set in BuildCamera, so the board stays
    // clear of a fog that starts at 90. The fog is full at 220, before the camera's far plane at
    // 250.
    look.fogStart = 90.0f;
    look.fogEnd = 220.0f;
    look.fogColour = engine::Vec3(0.93f, 0.88f, 0.80f);
    look.skyHorizon = engine::Vec3(0.96f, 0.92f, 0.84f);
    look.skyTop = engine::Vec3(0.86f, 0.80f, 0.70f);
    look.ambientSky = engine::Vec3(0.62f, 0.62f, 0.64f);
    look.ambientGround = engine::Vec3(0.45f, 0.40f, 0.36f);
    look.sunAngles = engine::Vec3(58.0f, -30.0f, 0.0f);
    look.sunIntensity = 0.95f;
    kit::BuildSky(scene, look);
}

}  // namespace

// The builders call this with the scene's own name, so a scene must be registered under the name
// of its file.
std::string MiniLevelAssetName(const std::string& sceneName) { return "minigame/" + sceneName + ".json"; }

void BuildMiniLevelScene(engine::Scene& scene, const MiniLevelData& level, const std::vector<float>& levelTimes) {
    // Must stay alive until the function returns, since objects are created and wired up to the
    // last line.
    engine::Engine::BuildScope build(scene.GetEngine());
    Room(scene);
    const MiniBoardBuild board = BuildMiniBoard(scene, level);
    BuildLevelController(scene, level);
    const MiniHudBuild screen = BuildMiniHud(scene, level, board, levelTimes);
    auto* autopilot = scene.CreateObject("Autopilot")->AddComponent<MiniAutopilot>();
    autopilot->hud = screen.hud;
    autopilot->hint = board.hint;
    autopilot->tutorial = screen.tutorial;
    // Switches come in network order and signals in data order, so the autopilot can match them
    // with the entries in `level`.
    autopilot->SetLevel(level, board.switches, board.signals);
    // The autopilot exists in every mini-level but runs only on request. It is switched on after
    // its fields are filled, so it does not start half wired.
    autopilot->SetEnabled(MiniAutopilot::requested);
    // Comes after BuildMiniHud, so that the HUD's buttons already exist.
    kit::AddButtonFeedback(scene);
}

// Pauses by the HUD's own "Pause" button action, so it takes the same path as a tap. It does
// nothing without an active HUD, when the game is already paused or when the level is not running.
void PauseMiniLevelForBackground(engine::Engine& /*engine*/) {
    InGameManager* hud = InGameManager::instance.Get();
    if (hud == nullptr || !hud->IsActiveAndEnabled() || InGameManager::isGamePaused || !hud->Running()) {
        return;
    }
    hud->OnButtonClick("Pause");
}

void RegisterMiniGameScenes(engine::Engine& engine) {
    ToyTrains::Register(engine);
    // Shared by all the builders below, which keep the list alive after this function has
    // returned.
    auto times = std::make_shared<std::vector<float>>();
    std::vector<std::string> present;
    for (int n = 1; n <= LevelCompleteScript::kMiniLevels; ++n) {
        const std::string name = SceneNames::PaperTrainLevel(n);
        const auto text = engine.GetResources().LoadText(MiniLevelAssetName(name));
        float starTime = 60.0f;
        if (text) {
            const MiniLevelParseResult parsed = ParseMiniLevelData(*text, MiniLevelAssetName(name));
            if (parsed.level) starTime = parsed.level->starTime;
            present.push_back(name);
        }
        // Added for every level, even a missing one, so that level n is always at index n - 1. If
        // level 3 has no file, entry 2 is 60 and no scene is registered for it.
        times->push_back(starTime);
    }
    for (const std::string& name : present) {
        // A file that was found but could not be parsed is registered too, so opening it shows the
        // reason. The file is read afresh on each load, while the star times stay as they were at
        // registration.
        engine.Scenes().Register(name, [times](engine::Scene& scene) {
            const std::string asset = MiniLevelAssetName(scene.Name());
            const auto text = scene.GetEngine().GetResources().LoadText(asset);
            if (!text) {
                engine::LogError("mini-level: cannot read " + asset);
                BuildBrokenMiniLevel(scene, asset + ": the file is missing");
                return;
            }
            MiniLevelParseResult parsed = ParseMiniLevelData(*text, asset);
            for (const std::string& w : parsed.warnings) engine::LogWarning("mini-level: " + w);
            if (!parsed.level) {
                engine::LogError("mini-level: " + parsed.error);
                BuildBrokenMiniLevel(scene, parsed.error);
                return;
            }
            BuildMiniLevelScene(scene, *parsed.level, *times);
        });
    }
}

}  // namespace game
