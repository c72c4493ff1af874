/*
 * Builds a playable driving level in a scene: the level's file is read by the scene's name, and
 * its data becomes the world, traffic, trains, cameras, HUD, driving aids, run recorder and ghost.
 * A level that cannot be read gets a plain error screen with a way back to the menu instead. The
 * build runs top to bottom and its order matters: later steps find earlier objects by name, or
 * take pointers and values that earlier steps filled in. Once wired, the controller, manager,
 * station stop and recorder reach one another through plain pointers, and the track lines and the
 * route map are shared by reference count.
 */
#include "scenes/level/LevelScene.h"

#include <algorithm>

#include "core/DrivingRecords.h"
#include "core/GameEnums.h"
#include "core/SaveData.h"
#include "core/LoadingScreen.h"
#include "core/SceneIds.h"
#include "core/SceneNames.h"
#include "level/DerailWatch.h"
#include "level/HeadlightAim.h"
#include "platform/render/Light.h"
#include "level/HelpManager.h"
#include "level/LevelManager.h"
#include "level/LocomotiveTuning.h"
#include "level/Orbit.h"
#include "level/RouteGuidance.h"
#include "level/GhostTrain.h"
#include "level/LateSampler.h"
#include "level/LevelResult.h"
#include "level/RunRecord.h"
#include "level/RunRecorder.h"
#include "level/SoundManager.h"
#include "level/SpecialEffectCamera.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/kit/Hud.h"
#include "scenes/kit/LevelFile.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "scenes/kit/SceneSound.h"
#include "scenes/kit/TrackLooks.h"
#include "level/ArrivalView.h"
#include "level/Autopilot.h"
#include "scenes/level/DriverAids.h"
#include "level/HintDriver.h"
#include "level/KeyboardControls.h"
#include "scenes/level/LevelBudget.h"
#include "scenes/level/LevelHud.h"
#include "scenes/level/LevelIcons.h"
#include "scenes/level/LevelTrains.h"
#include "scenes/level/LevelWorld.h"
#include "level/StationStop.h"
#include "scenes/level/StopBar.h"
#include "scenes/level/TrafficBuilder.h"
#include "scenes/level/PointsIndicators.h"

namespace game {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

namespace {

// Puts the source on a child object of its own under `parent`. It does not start the sound, and
// `clip` may be null for a source that gets its clip later.
engine::AudioSource* AddSource(engine::Scene& scene, GameObject* parent, const char* name,
                               std::shared_ptr<const engine::AudioClip> clip, bool loop, float volume) {
    auto* source = scene.CreateObject(name, parent)->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->SetVolume(volume);
    return source;
}

// Fills the SoundManager with its engine and level-end clips and with one source for each kind of
// sound, so that they can overlap and keep volumes of their own. The horn is picked from the
// selected locomotive at build time, so a selection changed later does not alter it.
SoundManager* BuildSound(engine::Scene& scene) {
    GameObject* g = scene.CreateObject("SoundManager");
    auto* sound = g->AddComponent<SoundManager>();
    sound->_trainIDLE = engine::SynthClips::EngineIdle();
    sound->_trainSLOW = engine::SynthClips::EngineSlow();
    sound->_trainFAST = engine::SynthClips::EngineFast();
    sound->_gameOVER = engine::SynthClips::JingleLevelEnd();
    sound->TrainSource = AddSource(scene, g, "TrainSource", sound->_trainIDLE, true, 0.55f);
    sound->TrainIdle = AddSource(scene, g, "TrainIdle", engine::SynthClips::EngineIdle(), true, 0.15f);
    // The quiet idle loop is the one source here set to play on awake; the others wait for a call.
    sound->TrainIdle->SetPlayOnAwake(true);
    sound->BrakeSource = AddSource(scene, g, "BrakeSource", engine::SynthClips::BrakeSqueal(), true, 0.5f);
    // Steam locomotives whistle; the others sound the two-tone horn.
    const bool steam = LocomotiveLooks::IsSteam(GameEnums::i_CurrentTrainSelected);
    sound->HornSource = AddSource(scene, g, "HornSource", steam ? engine::SynthClips::SteamWhistle() : engine::SynthClips::Horn(),
                                  true, 0.8f);
    // No clip yet: the level-end jingle is kept in `_gameOVER`, apart from its source.
    sound->GameOverSource = AddSource(scene, g, "GameOverSource", nullptr, false, 0.8f);
    return sound;
}

// Makes the main camera and, if the level asks for one, a second camera beside the track for a
// special shot, which is handed to `manager`.
void BuildCameras(engine::Scene& scene, const LevelData& level, const TrackPath& path, LevelManager& manager) {
    GameObject* main = scene.CreateObject(ObjectNames::kMainCamera);
    const TrackPose start = path.PoseAt(level.trainFront);
    // The first view is 12 m behind the train's front along the line and 5 m up, looking at the
    // front. With the front at z = 100 on a level line heading along +z, the camera stands at z =
    // 88.
    main->GetTransform().SetPosition(start.position - start.Forward() * 12.0f + Vec3(0.0f, 5.0f, 0.0f));
    auto* camera = main->AddComponent<engine::Camera>();
    camera->SetFieldOfView(55.0f);
    camera->SetClipPlanes(0.3f, 900.0f);
    camera->LookAt(start.position);
    // Orbit is added but switched off, so the camera holds its opening place until something
    // enables it.
    main->AddComponent<Orbit>()->SetEnabled(false);

    // Without an effect in the level, `manager.CameraEffect` keeps its default, so users of it
    // must allow for that.
    if (!level.cameraEffect) return;
    const CameraEffectData& e = *level.cameraEffect;
    GameObject* effect = scene.CreateObject("CameraEffect");
    effect->GetTransform().SetPosition(BesideTrack(path, e.at, e.side, e.offset, e.height));
    auto* effectCamera = effect->AddComponent<engine::Camera>();
    effectCamera->SetDepth(2.0f);
    effectCamera->SetFieldOfView(40.0f);
    effectCamera->SetClipPlanes(0.3f, 900.0f);
    effect->AddComponent<SpecialEffectCamera>();
    // Inactive from the start, so the main camera's view is the one shown; the manager's pointer
    // below is the handle for switching it on.
    effect->SetActive(false);
    manager.CameraEffect = effect;
}

/// The points hint names the way at the first junction on the route to the end station.
void NameTheWay(engine::Scene& scene, const LevelData& level, const TrafficBuild& built) {
    // The hint text is looked up by name, inactive objects included, so it must have been built
    // before this call. With no such text, or no junctions, there is nothing to name.
    GameObject* text = scene.FindIncludingInactive("TurnHintText");
    if (text == nullptr || built.junctions.empty()) return;
    // Junctions need not be listed in the order they are met, so the smallest `leavesAt` is
    // searched for: with 420, 180 and 300 the second one is named. On a tie the earlier entry
    // stays. The pointer refers into `built`, which outlives this function.
    const JunctionRoute* first = &built.junctions.front();
    for (const JunctionRoute& j : built.junctions) {
        if (j.leavesAt < first->leavesAt) first = &j;
    }
    // The end station lies either on a branch, whose junction holds it, or on the main line, where
    // the level's own end station counts.
    const JunctionData* end = level.traffic.EndStationJunction();
    const std::string name = end != nullptr ? end->station.Label() : level.endStation.Label();
    // As the route guidance names it, with the controls that choose it.
    if (auto* t = text->GetComponent<engine::Text>()) t->SetText(RouteGuidance::Way(name, first->turn) + " with < | >.");
}

/// Every train watches whether it has left the rails: its cars are measured from
/// the main line, its lead-in and every branch (`rails`), whichever is nearest.
void WatchForDerailment(const std::vector<GameObject*>& trains, const std::shared_ptr<const std::vector<TrackPath>>& rails) {
    // Gives the distance to the nearest line, or `reach` itself when no line is that close, so a
    // result equal to `reach` means "at least this far". Holding `rails` by value keeps the lines
    // alive as long as any watch uses them.
    const auto offset = [rails](const Vec3& point, float reach) {
        float nearest = reach;
        // Only lines within reach are measured, so the far ones cost next to nothing.
        for (const TrackPath& line : *rails) {
            if (const auto closest = line.ClosestWithin(point, nearest)) nearest = closest->distance;
        }
        return nearest;
    };
    // Heights only matter where a line climbs: on a level one every line lies at its start's height, 0.
    const bool graded = std::any_of(rails->begin(), rails->end(), [](const TrackPath& l) { return l.Graded(); });
    // Gives the rail height at the point of the nearest line, searching up to four times the
    // derailment limit. With no line in that range it returns the point's own height, so the car
    // shows no height difference from the rails.
    const auto height = [rails](const Vec3& point) {
        const TrackPath* nearest = nullptr;
        float distance = DerailWatch::kMaxOffset * 4.0f;
        float along = 0.0f;
        for (const TrackPath& line : *rails) {
            const auto closest = line.ClosestWithin(point, distance);
            if (!closest) continue;
            // Distance, place and line must change together: the height is read at `along` on
            // `nearest`, and mixing two lines would give a wrong height.
            distance = closest->distance;
            along = closest->along;
            nearest = &line;
        }
        return nearest != nullptr ? nearest->HeightAt(along) : point.y;
    };
    // A train without a TrainManager gets no watch. The copies of `offset` and `height` handed out
    // all refer to the same set of lines.
    for (GameObject* train : trains) {
        if (auto* manager = train->GetComponentInChildren<TrainManager>(true)) {
            auto* watch = manager->GetGameObject().AddComponent<DerailWatch>();
            watch->railOffset = offset;
            // On level track `railHeight` stays unset, which spares the second search through the
            // lines.
            if (graded) watch->railHeight = height;
        }
    }
}

/// Each train's headlight lights the line ahead of it (`rails`, as the derailment watch has them).
void AimHeadlights(const std::vector<GameObject*>& trains, const std::shared_ptr<const std::vector<TrackPath>>& rails) {
    // Each link from train to manager to headlight object to light may be missing; such a train is
    // passed over and the rest still get their aim.
    for (GameObject* train : trains) {
        auto* manager = train->GetComponentInChildren<TrainManager>(true);
        GameObject* headlight = manager != nullptr ? manager->Light : nullptr;
        auto* light = headlight != nullptr ? headlight->GetComponent<engine::Light>() : nullptr;
        if (light == nullptr) continue;
        auto* aim = headlight->AddComponent<HeadlightAim>();
        aim->light = light;
        aim->lines = rails;
    }
}

/// The run's result on the complete card: its thresholds and the card's stars and lines.
LevelResult* BuildLevelResult(engine::Scene& scene, const LevelData& level, RunRecorder& recorder, StationStop& stop,
                              LevelManager& manager) {
    // Wires the result to the complete card by the names that LevelPopUps gave its parts, so the
    // card must exist by now. Renaming a part there without changing it here leaves its pointer
    // unset, with no message.
    auto* result = scene.CreateObject("LevelResult")->AddComponent<LevelResult>();
    // Copied here, not read later, so the recorder must know its level number before this call.
    result->level = recorder.level;
    result->rules = StarRules::ForLevel(level.levelTime, level.parTime);
    result->recorder = &recorder;
    result->stop = &stop;
    result->manager = &manager;
    result->tick = LevelIcons::Tick();
    result->cross = LevelIcons::Cross();
    // Names count from 1 and the array from 0: `stars[0]` is "LC_Star1".
    for (size_t i = 0; i < result->stars.size(); ++i) {
        if (GameObject* star = scene.FindIncludingInactive("LC_Star" + std::to_string(i + 1))) {
            result->stars[i] = star->GetComponent<engine::Image>();
        }
    }
    for (size_t i = 0; i < result->lines.size(); ++i) {
        GameObject* row = scene.FindIncludingInactive("LC_Line" + std::to_string(i + 1));
        if (row == nullptr) continue;
        LevelResult::Line& line = result->lines[i];
        line.row = row;
        // The marks, signs and texts have the same names in all rows, so they are looked up under
        // their own row and not in the whole scene. The sign is a child of the mark, hence the
        // nested search.
        if (engine::Transform* mark = row->GetTransform().Find("LC_LineMark")) {
            line.mark = mark->GetGameObject().GetComponent<engine::Image>();
            if (engine::Transform* sign = mark->Find("LC_LineSign")) line.sign = sign->GetGameObject().GetComponent<engine::Image>();
        }
        if (engine::Transform* text = row->GetTransform().Find("LC_LineText")) {
            line.text = text->GetGameObject().GetComponent<engine::Text>();
        }
    }
    if (GameObject* best = scene.FindIncludingInactive("LC_NewBest")) result->newBest = best->GetComponent<engine::Text>();
    // Result and manager now point at each other.
    manager.result = result;
    return result;
}

/// The ghost of the level's best run, when there is one: a see-through model of
/// the train that ran it, and its read-out beside the clock.
GhostTrain* BuildGhost(engine::Scene& scene, GameObject* hud, const TrackPath& route, RunRecorder& recorder,
                       StationStop& stop) {
    // The ghost object and its hidden read-out are made even without a best run, so the caller
    // gets a valid pointer in all cases. Without a usable run, `model` and `run` are left unset.
    auto* ghost = scene.CreateObject("GhostTrain")->AddComponent<GhostTrain>();
    ghost->route = route;
    ghost->recorder = &recorder;
    ghost->stop = &stop;
    engine::Image* panel = engine::UiFactory::CreatePanel(
        scene, "GhostPanel", hud,
        engine::RectLayout::Anchored(engine::Anchor::kTop, engine::Vec2(225.0f, -28.0f), engine::Vec2(170.0f, 54.0f)),
        kit::Colours::kPanel, 18);
    panel->SetRaycastTarget(false);
    ghost->panel = &panel->GetGameObject();
    ghost->readout = kit::Label(scene, "GhostGap", ghost->panel, engine::RectLayout::Fill(), "", 28.0f);
    ghost->panel->SetActive(false);

    // Looked up by the recorder's level number, which must be set before this call.
    const std::string text = DrivingRecords::BestRun(SaveData::Of(scene.GetEngine()), recorder.level);
    std::optional<RunRecording> run = text.empty() ? std::nullopt : RunRecording::Decode(text);
    // No record is the normal state of a level not yet finished, so it is passed over quietly; a
    // record that is there but does not fit is logged below.
    if (text.empty()) return ghost;
    // The train number comes from saved text and picks the models and physics below, so it must
    // lie from 0 to `kCount` - 1. A recording of another level is turned down as well.
    if (!run || run->level != recorder.level || run->train < 0 || run->train >= LocomotiveLooks::kCount) {
        engine::LogWarning("ghost: the best run of level " + std::to_string(recorder.level) + " cannot be read");
        return ghost;
    }
    // Made once, at the first ghost, and shared by all its cars and by the ghosts of later levels;
    // changing it for one changes it for them all.
    static const engine::MaterialPtr glass = [] {
        // Lit, with a pale blue glow of its own: it reads as glass by day and by night.
        engine::MaterialPtr m = engine::Material::Lit(Vec4(1.0f));
        m->transparent = true;
        m->emissive = Vec3(0.22f, 0.32f, 0.42f);
        return m;
    }();
    // Sizes come from the train that made the run, which may differ from the one selected now.
    const TrainPhysics physics = LevelTrainPhysics(run->train);
    GameObject* model = scene.CreateObject("Ghost");
    // Car 0 is the locomotive, hence `<=`: with 3 coaches the loop makes 4 bodies.
    for (int car = 0; car <= physics.coaches; ++car) {
        GameObject* body = scene.CreateObject(car == 0 ? "GhostLocomotive" : "GhostCoach", model);
        GameObject* shell = scene.CreateObject("GhostShell", body);
        // The mesh sits on a raised child, so the body's own transform can be placed on the line
        // without adding the height of the car's centre.
        shell->GetTransform().SetLocalPosition(Vec3(0.0f, LocomotiveLooks::kBodyCentreHeight, 0.0f));
        auto* renderer = shell->AddComponent<engine::MeshRenderer>(
            car == 0 ? LocomotiveLooks::Locomotive(run->train) : LocomotiveLooks::Coach(run->train), glass);
        ghost->shells.push_back(renderer);
        ghost->cars.push_back(&body->GetTransform());
        // Metres from the train's front back to each car's centre. With a body 10 long and a
        // spacing of 11, the locomotive gets 5 and the coaches 16 and 27. This list, `cars` and
        // `shells` run in step, one entry per car.
        ghost->carsBehindFront.push_back(0.5f * physics.bodySize.z + physics.carSpacing * static_cast<float>(car));
    }
    ghost->model = model;
    // Moved last, since the loop above still reads `run->train`.
    ghost->run = std::move(run);
    return ghost;
}

/// What a level shows when its data cannot be read: the reason and a way home.
void BuildBrokenLevel(engine::Scene& scene, const std::string& reason) {
    scene.CreateObject(ObjectNames::kMainCamera)->AddComponent<engine::Camera>()->SetClearMode(engine::CameraClear::SolidColour);
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(scene, "LevelCanvas");
    GameObject* root = &canvas->GetGameObject();
    engine::Text* text = engine::UiFactory::CreateText(
        scene, "LevelError", root, engine::RectLayout::Anchored(engine::Anchor::kCenter, engine::Vec2(0, 80), engine::Vec2(1100, 200)),
        "This level could not be loaded:\n" + reason, 28.0f);
    text->SetShadow(true);
    engine::Button* home = engine::UiFactory::CreateButton(
        scene, "LC_Home", root, engine::RectLayout::Anchored(engine::Anchor::kCenter, engine::Vec2(0, -120), engine::Vec2(280, 90)),
        "HOME");
    engine::Engine* engine = &scene.GetEngine();
    // A broken level has no TrainController to take the button's name, so the button leads to the
    // menu by itself.
    home->OnClick().AddListener([engine] { GoThroughLoading(*engine, SceneNames::kMenu); });
}

}  // namespace

// The scene's name is the file's name: "Level3" gives "levels/Level3.json".
std::string LevelAssetName(const std::string& sceneName) { return "levels/" + sceneName + ".json"; }

// Builds the whole level from data already read and checked for form. Objects others depend on
// come first, and the recorder, created at the start, is filled in at the end, once the controller
// and the route map exist.
void BuildLevelScene(engine::Scene& scene, const LevelData& level) {
    const TrafficData& traffic = level.traffic;
    // Held in a local so that it spans the whole build and ends when the function returns.
    engine::Engine::BuildScope build(scene.GetEngine());
    // The recorder comes first: its frame update runs before every other one of the level.
    auto* recorder = scene.CreateObject("RunRecorder")->AddComponent<RunRecorder>();
    const TrackPath path = level.MainLine();
    LevelWorldOptions world;
    // When a junction leads to the end station, the station belongs to that branch and the main
    // line goes without it.
    world.endStationOnMainLine = traffic.EndStationJunction() == nullptr;
    world.otherLines = TrafficLines(traffic, path);
    BuildLevelWorld(scene, level, path, world);
    TrafficContext context;
    // The crossing trains' timed starts are set for the chosen locomotive's top speed.
    const TrainPhysics physics = LevelTrainPhysics(GameEnums::i_CurrentTrainSelected);
    // Rim speed of the wheels: 80 radians a second on a radius of 0.5 m gives 40 m/s.
    context.topSpeed = physics.wheelMaxAngularVelocity * physics.wheelRadius;
    // Metres from the locomotive's front to its centre and to the last coach's end.
    const float halfLocomotive = 0.5f * physics.bodySize.z;
    // Coach spacings plus one body: with 2 coaches, a spacing of 11 and a body of 10, the length
    // is 32. That agrees with the last coach's centre at 27 behind the front plus half a body, as
    // long as coaches are as long as the locomotive.
    const float trainLength = physics.carSpacing * static_cast<float>(physics.coaches) + physics.bodySize.z;
    context.seed = level.seed;
    // The main line's walls and deck come from the world built above, so the traffic must be built
    // after it. If either is missing, its pointer in the context stays at its default.
    if (GameObject* walls = scene.FindIncludingInactive("GuideWalls")) {
        context.mainLineWalls = walls->GetComponent<engine::CompoundBoxCollider>();
    }
    if (GameObject* deck = scene.FindIncludingInactive("RailDeck")) {
        context.mainLineDeck = deck->GetComponent<engine::CompoundBoxCollider>();
    }
    const TrafficBuild built = BuildTraffic(scene, traffic, path, context);

    scene.CreateObject("RunRecord")->AddComponent<RunRecord>();
    auto* manager = scene.CreateObject("LevelManager")->AddComponent<LevelManager>();
    manager->LevelTime = level.levelTime;
    SoundManager* sound = BuildSound(scene);
    auto* controller = scene.CreateObject("TrainController")->AddComponent<TrainController>();
    controller->trains = BuildLevelTrains(scene, level, path);
    // The rails a train may stand on: the main line and its lead-in first, then the branches. The
    // list is moved into one shared, constant copy for the watches and the headlights, so `lines`
    // must not be used after that.
    std::vector<TrackPath> lines = BranchLines(traffic, path);
    lines.insert(lines.begin(), {path, LeadIn(path)});
    const auto rails = std::make_shared<const std::vector<TrackPath>>(std::move(lines));
    WatchForDerailment(controller->trains, rails);
    AimHeadlights(controller->trains, rails);
    BuildCameras(scene, level, path, *manager);
    // The dial reads to 200 for the locomotives that run faster than 180.
    controller->dialTop = TuningOf(GameEnums::i_CurrentTrainSelected).TopSpeed() > 37.0f ? 200 : TrainController::kDialTop;
    // Needs the controller and the sound, and gives the parent for the stop bar, the driver aids
    // and the ghost's read-out.
    GameObject* hud = BuildLevelHud(scene, *controller, *sound);

    // The ways of driving sit together on one object: keyboard, autopilot and hint driver, with
    // the sampler added after them. Keep that order when adding another.
    GameObject* driver = scene.CreateObject("Driver");
    auto* keys = driver->AddComponent<KeyboardControls>();
    keys->keyHelp = {scene.FindIncludingInactive("KeyHelp"), scene.FindIncludingInactive("KeyHelpPanel")};
    keys->controller = controller;
    keys->sound = sound;
    keys->pauseKeyHelp = {scene.FindIncludingInactive("PauseKeys")};
    auto* autopilot = driver->AddComponent<Autopilot>();
    autopilot->controller = controller;
    auto* hintDriver = driver->AddComponent<HintDriver>();
    hintDriver->controller = controller;
    hintDriver->SetEnabled(false);
    // After the drivers, before the train reads its lever.
    driver->AddComponent<LateSampler>()->recorder = recorder;
    // The route follows the junctions found while building the traffic, so it cannot be made
    // earlier. The stop, the aids, the board, the autopilot and the ghost all use this same route.
    const DrivingRoute route = DrivingRouteOf(path, built);
    StationStop* stop = BuildStationStop(scene, hud, level, route, halfLocomotive, trainLength);
    stop->controller = controller;
    keys->keyHelpGivesWay = {stop->bar};
    stop->hints = built.hints;
    BuildTurnChoice(scene, path, built.junctions)->controller = controller;
    // Every button of the level's screens clicks and bounces when pressed.
    kit::AddButtonFeedback(scene);
    auto* arrival = driver->AddComponent<ArrivalView>();
    arrival->controller = controller;
    arrival->card = scene.FindIncludingInactive("LC_PopUpPanel");
    // The view from ahead looks back along the train: a platform on the train's left lies on the picture's right.
    arrival->cardSide = level.FinalStation().side == TrackSide::Left ? -1 : 1;
    NameTheWay(scene, level, built);
    DriverAidsContext aidsContext;
    aidsContext.route = route;
    // One map, shared by the driver aids and, further down, by the recorder.
    aidsContext.map = std::make_shared<const RouteMap>(MakeRouteMap(traffic, path, built));
    aidsContext.locomotiveHalfLength = halfLocomotive;
    aidsContext.trainLength = trainLength;
    aidsContext.brakeSeconds = LocomotiveBraking(GameEnums::i_CurrentTrainSelected).brakeSeconds;
    aidsContext.stop = stop;
    aidsContext.manager = manager;
    aidsContext.controller = controller;
    BuildDriverAids(scene, hud, level, built, aidsContext);
    FitBottomBand(scene);
    // The branch's station is taken when the traffic both built an end branch and has a junction
    // for it; otherwise the level's own. The reference points into `level`, so nothing is copied.
    const StationData& end = built.endBranch && traffic.EndStationJunction() != nullptr
                                 ? traffic.EndStationJunction()->station
                                 : level.endStation;
    // The board stands at the mark the station stop planned, the same one the autopilot is given
    // below.
    kit::StopBoard(scene, scene.CreateObject("StopBoards"), route.path, stop->plan.stopMark, end.side);
    autopilot->SetRoute(level, path, halfLocomotive, trainLength, physics.TotalMass());
    autopilot->SetTraffic(route, stop->plan.stopMark);
    // Its route is set in any case, but it drives from the start just when it was asked for.
    autopilot->SetEnabled(Autopilot::requested);

    recorder->controller = controller;
    // Must come before the result and the ghost are built: both read the level number from the
    // recorder.
    recorder->level = SceneNames::DrivingLevelNumber(scene.Name(), GameEnums::iTotalLevels);
    recorder->map = aidsContext.map;
    recorder->locomotiveHalfLength = aidsContext.locomotiveHalfLength;
    LevelResult* result = BuildLevelResult(scene, level, *recorder, *stop, *manager);
    // Null when there is no best run to show, provided `model` starts out null.
    result->ghost = BuildGhost(scene, hud, route.path, *recorder, *stop)->model;
}

// Reads, parses and builds the level named by the scene. A missing file and unreadable data both
// end in the error screen, so the player is not left with an empty scene.
void BuildLevelSceneFromAssets(engine::Scene& scene) {
    const std::string asset = LevelAssetName(scene.Name());
    const auto text = scene.GetEngine().GetResources().LoadText(asset);
    if (!text) {
        engine::LogError("level: cannot read " + asset);
        BuildBrokenLevel(scene, asset + ": the file is missing");
        return;
    }
    LevelParseResult parsed = ReadLevelWithinBudget(*text, asset);
    // Logged before the check for failure, so the warnings of a level that is then turned down are
    // seen too.
    for (const std::string& w : parsed.warnings) engine::LogWarning("level: " + w);
    if (!parsed.level) {
        engine::LogError("level: " + parsed.error);
        BuildBrokenLevel(scene, parsed.error);
        return;
    }
    BuildLevelScene(scene, *parsed.level);
}

}  // namespace game
