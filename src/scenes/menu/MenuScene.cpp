/*
 * Puts the title screen together in one pass: a station backdrop with the player's train, a canvas
 * of buttons and counters, the pop-ups, and the components that run them. BuildMenuScene is the
 * way in. It creates the MenuManager before the canvas, because the title buttons and the pop-ups
 * send their clicks to its OnClick, and then hands it each pop-up as it is built. The settings
 * components and ReadXML are wired the same way, by filling their fields with objects made just
 * before. On the canvas the title comes first, then the loading notice, then the pop-ups, so that
 * cards lie on top.
 */
#include "scenes/menu/MenuScene.h"

#include <string>

#include "core/DrivingRecords.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SceneNames.h"
#include "meta/DailyRewardManager.h"
#include "meta/MenuManager.h"
#include "meta/GhostSettings.h"
#include "meta/GraphicsSettings.h"
#include "meta/VolumeSettings.h"
#include "online/HitURL.h"
#include "online/ReadXML.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiShapes.h"
#include "scenes/kit/Hud.h"
#include "scenes/kit/Pictures.h"
#include "scenes/kit/LocomotiveLooks.h"
#include "scenes/kit/Paint.h"
#include "scenes/kit/SceneSound.h"
#include "scenes/kit/TrackLooks.h"
#include "level/TrackPath.h"
#include "meta/CoinBalance.h"
#include "scenes/menu/GameTitle.h"
#include "meta/MenuCameraDrift.h"
#include "scenes/menu/MenuPanels.h"
#include "meta/MenuTrainTap.h"

namespace game {

using namespace engine;
namespace Colours = kit::Colours;

namespace {

/// Where the display train stands on the station line, metres along it.
constexpr float kTrainAt = 60.0f;

/// The locomotive the player drives (the first one when there is no game manager).
int DrivenTrain() {
    // Without a manager the index falls back to 0, so the backdrop and the "Your train" label
    // still have a locomotive to show, and both show the same one.
    GameManager* manager = GameManager::Instance();
    return manager != nullptr ? manager->DrivenTrain() : 0;
}

// Lays out the world behind the canvas. Positions along the line are derived from kTrainAt, so the
// train, the station and the camera's focus move together when it changes; the trees and houses
// have fixed places.
void BuildBackdrop(Scene& scene) {
    kit::SkyLook sky;
    sky.fogStart = 60.0f;
    sky.fogEnd = 320.0f;
    sky.sunAngles = Vec3(38.0f, -55.0f, 0.0f);
    kit::BuildSky(scene, sky);

    // Sides of 700 m centred on the origin put the edges 350 m out, past the 320 m where the fog
    // ends, so the rim of the ground does not show.
    kit::AddMesh(scene, "Ground", nullptr, MeshBuilder::Plane(700.0f, 700.0f), Vec4(0.45f, 0.68f, 0.33f, 1.0f))
        ->GetTransform()
        .SetPosition(Vec3(0.0f, kit::kGroundY, 0.0f));

    GameObject* track = scene.CreateObject("Track");
    const TrackPath line(TrackPose{Vec3(0.0f, 0.0f, -60.0f), 0.0f});
    // The main line is a copy of the empty start pose with one straight added. It starts at z =
    // -60 and runs 240 m along +z, to z = 180.
    TrackPath mainLine = line;
    mainLine.Straight(240.0f);
    kit::LayTrack(scene, track, mainLine);
    // The siding runs parallel, 5 m to the left, while the station takes the right side of the
    // main line.
    TrackPath siding(TrackPose{Vec3(-5.0f, 0.0f, -60.0f), 0.0f});
    siding.Straight(240.0f);
    kit::LayTrack(scene, track, siding, 0.0f, kit::kBranchDepth);
    kit::StationLook(scene, track, "Station", mainLine, kTrainAt + 6.0f, 90.0f, TrackSide::Right, false);

    // The locomotive the player drives, with two coaches, at the platform.
    GameObject* train = LocomotiveLooks::BuildModel(scene, nullptr, DrivenTrain(), 2, "DisplayTrain");
    // 60 m along a line that starts at z = -60 is z = 0, so the train stands at the world's
    // origin. Only the position is taken from the pose; that is enough because the line's heading
    // is 0. On a turned line the train would need the rotation too.
    train->GetTransform().SetPosition(mainLine.PoseAt(kTrainAt).position);
    auto* collider = train->AddComponent<BoxCollider>();
    // The box is one car long, not the length of the whole train. At 4 m high and centred 2 m up,
    // it reaches from the train's origin to 4 m above it.
    collider->SetSize(Vec3(LocomotiveLooks::kCarWidth, 4.0f, LocomotiveLooks::kCarLength));
    collider->SetCenter(Vec3(0.0f, 2.0f, 0.0f));
    GameObject* lamp = scene.CreateObject("Headlight", train);
    // Half a car length plus 0.2 m puts the lamp just ahead of the locomotive's front. It is a
    // child of the train, so this offset is local and follows the train.
    lamp->GetTransform().SetLocalPosition(Vec3(0.0f, 1.6f, LocomotiveLooks::kCarLength * 0.5f + 0.2f));
    auto* headlight = lamp->AddComponent<Light>(LightType::Spot);
    headlight->SetColour(Vec3(1.0f, 0.93f, 0.72f));
    headlight->SetIntensity(3.0f);
    headlight->SetRange(60.0f);
    headlight->SetSpotAngle(40.0f);
    // The spot light and the glow ball both start off and go to the same MenuTrainTap below; keep
    // their starting states equal, so that lamp and beam agree.
    headlight->SetOn(false);
    GameObject* glow = kit::AddMesh(scene, "HeadlightGlow", lamp, MeshBuilder::Sphere(0.28f, 12, 8), Vec4(1.0f));
    glow->GetComponent<MeshRenderer>()->SetMaterial(kit::Glow(Vec3(1.0f, 0.95f, 0.7f)));
    glow->SetActive(false);
    auto* tap = train->AddComponent<MenuTrainTap>();
    tap->headlight = headlight;
    tap->glow = glow;

    // Trees and a few houses beyond the line.
    for (int i = 0; i < 18; ++i) {
        // Eighteen trees run from z = -40 to z = 198. The row alternates between x = -34 and x =
        // -44, and i % 3 pushes a tree up to 12 m further out, so the pattern repeats only after
        // six trees. Tree 5 is odd with remainder 2: x = -44 - 12 = -56, z = 30.
        const float z = -40.0f + 14.0f * static_cast<float>(i);
        const float x = (i % 2 == 0 ? -34.0f : -44.0f) - static_cast<float>(i % 3) * 6.0f;
        kit::AddMesh(scene, "Trunk", nullptr, MeshBuilder::Cylinder(0.3f, 2.0f, 8), Vec4(0.45f, 0.30f, 0.18f, 1))
            ->GetTransform()
            .SetPosition(Vec3(x, 0.7f, z));
        kit::AddMesh(scene, "Crown", nullptr, MeshBuilder::Cone(2.2f, 0.0f, 5.0f, 9, false),
                     Vec4(0.18f + 0.03f * static_cast<float>(i % 3), 0.48f, 0.22f, 1), true)
            ->GetTransform()
            .SetPosition(Vec3(x, 4.0f, z));
    }
    for (int i = 0; i < 4; ++i) {
        // The houses stand behind the station side at x = 34 and 42 in turn, at z = -10, 24, 58
        // and 92.
        const Vec3 at(34.0f + 8.0f * static_cast<float>(i % 2), 2.5f, -10.0f + 34.0f * static_cast<float>(i));
        kit::AddMesh(scene, "House", nullptr, MeshBuilder::Box(Vec3(9.0f, 5.6f, 8.0f)),
                     i % 2 == 0 ? Vec4(0.93f, 0.87f, 0.74f, 1) : Vec4(0.80f, 0.86f, 0.90f, 1), true)
            ->GetTransform()
            .SetPosition(at);
        GameObject* roof = kit::AddMesh(scene, "Roof", nullptr, MeshBuilder::Cone(6.8f, 0.0f, 3.0f, 4, false),
                                        Vec4(0.70f, 0.27f, 0.20f, 1));
        // The walls are 5.6 m high and centred at y = 2.5, so they end at 5.3. The 3 m roof is
        // centred at 2.5 + 4.3 = 6.8, which puts its base at 5.3 as well; change the wall height
        // and this offset has to follow.
        roof->GetTransform().SetPosition(at + Vec3(0.0f, 4.3f, 0.0f));
        // A cone with four sides is a pyramid whose corners lie on the axes; the 45 degree turn
        // brings its edges parallel to the walls.
        roof->GetTransform().SetEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
    }

    GameObject* cameraObject = scene.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(46.0f);
    camera->SetClipPlanes(0.3f, 800.0f);
    // The camera gets no position here. Its view is described by the drift's focus, radius, height
    // and angles.
    auto* drift = cameraObject->AddComponent<MenuCameraDrift>();
    // From the side away from the station: the locomotive's front, the platform behind it.
    drift->focus = mainLine.PoseAt(kTrainAt + 2.0f).position + Vec3(1.0f, 2.2f, 0.0f);
    drift->radius = 22.0f;
    drift->height = 3.5f;
    drift->heightSwing = 1.0f;
    drift->startDegrees = -42.0f;
    drift->swingDegrees = 14.0f;
    drift->degreesPerSecond = 1.2f;
}

// Makes a title-screen button whose callback passes the button's name to the menu. The callback
// keeps a reference to the MenuManager, so the manager must live as long as the button.
Button* MenuButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
                   const RectLayout& layout, const Vec4& colour, float fontSize, MenuManager& menu) {
    return kit::NamedButton(scene, name, parent, layout, label, colour, [&menu](const std::string& str) { menu.OnClick(str); },
                            &menu, fontSize);
}

// Fills the part of the canvas that lies under the pop-ups. The menu must already exist, since the
// buttons bind to it.
void BuildTitleAndButtons(Scene& scene, GameObject* canvas, MenuManager& menu) {
    Text* title = kit::Label(scene, "GameTitle", canvas,
                             RectLayout::Anchored(Anchor::kTopLeft, Vec2(48.0f, -30.0f), Vec2(760.0f, 110.0f)),
                             kGameTitle, 92.0f, TextAnchor::MiddleLeft);
    title->SetColour(Vec4(1.0f, 0.86f, 0.46f, 1.0f));
    title->SetShadow(true, Vec4(0.25f, 0.12f, 0.04f, 0.85f), Vec2(4.0f, -4.0f));
    kit::Label(scene, "Tagline", canvas, RectLayout::Anchored(Anchor::kTopLeft, Vec2(54.0f, -136.0f), Vec2(760.0f, 48.0f)),
               "Drive the line. Stop on the mark.", 32.0f, TextAnchor::MiddleLeft, FontStyle::Regular);

    // The coin balance, top right.
    Image* coins = UiFactory::CreatePanel(scene, "CoinPanel", canvas,
                                          RectLayout::Anchored(Anchor::kTopRight, Vec2(-32.0f, -32.0f), Vec2(260.0f, 76.0f)),
                                          Colours::kPanel, 38);
    // The icon takes no raycasts, so it does not catch touches meant for something else.
    UiFactory::CreateImage(scene, "CoinIcon", &coins->GetGameObject(),
                           RectLayout::Anchored(Anchor::kLeft, Vec2(12.0f, 0.0f), Vec2(56.0f, 56.0f), Vec2(0.0f, 0.5f)),
                           Vec4(0.98f, 0.78f, 0.20f, 1.0f), UiShapes::Circle(64))
        ->SetRaycastTarget(false);
    // The left inset of 80 clears the icon, which ends at 12 + 56 = 68. The "0" is a starting
    // text; the label is handed to CoinBalance.
    Text* coinsText = kit::Label(scene, "CoinsText", &coins->GetGameObject(),
                                 RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 80.0f, 0.0f, 20.0f, 0.0f), "0", 40.0f,
                                 TextAnchor::MiddleRight);
    coinsText->SetShrinkToFit(true);  // a balance of many digits stays clear of the coin
    // One CoinBalance on the coin panel serves both counters: its coin label is set here, its bar
    // label once the bar panel has been built.
    auto* balance = coins->GetGameObject().AddComponent<CoinBalance>();
    balance->coinsText = coinsText;
    // The bars the daily reward pays, beside the coins.
    Image* bars = UiFactory::CreatePanel(scene, "BarPanel", canvas,
                                         RectLayout::Anchored(Anchor::kTopRight, Vec2(-306.0f, -32.0f), Vec2(190.0f, 76.0f)),
                                         Colours::kPanel, 38);
    kit::BarIcon(scene, &bars->GetGameObject(),
                 RectLayout::Anchored(Anchor::kLeft, Vec2(14.0f, 0.0f), Vec2(54.0f, 40.0f), Vec2(0.0f, 0.5f)));
    balance->barsText = kit::Label(scene, "BarsText", &bars->GetGameObject(),
                                   RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 78.0f, 0.0f, 20.0f, 0.0f), "0", 40.0f,
                                   TextAnchor::MiddleRight);
    balance->barsText->SetShrinkToFit(true);
    // The stars of the driving levels' records, under the coins.
    Image* stars = UiFactory::CreatePanel(scene, "StarPanel", canvas,
                                          RectLayout::Anchored(Anchor::kTopRight, Vec2(-32.0f, -120.0f), Vec2(170.0f, 76.0f)),
                                          Colours::kPanel, 38);
    UiFactory::CreateImage(scene, "StarIcon", &stars->GetGameObject(),
                           RectLayout::Anchored(Anchor::kLeft, Vec2(12.0f, 0.0f), Vec2(56.0f, 56.0f), Vec2(0.0f, 0.5f)),
                           Colours::kAmber, kit::StarPicture())
        ->SetRaycastTarget(false);
    // Unlike the coins and bars, this number has no component behind it. It is read from the save
    // once, during the build, so a new record shows when the menu is next built.
    kit::Label(scene, "StarsText", &stars->GetGameObject(), RectLayout::Stretch(Vec2(0.0f), Vec2(1.0f), 74.0f, 0.0f, 20.0f, 0.0f),
               std::to_string(DrivingRecords::TotalStars(SaveData::Of(scene.GetEngine()))), 40.0f, TextAnchor::MiddleRight)
        ->SetShrinkToFit(true);

    MenuButton(scene, canvas, "Play", "PLAY",
               RectLayout::Anchored(Anchor::kBottomRight, Vec2(-48.0f, 150.0f), Vec2(380.0f, 150.0f)),
               Colours::kGreen, 64.0f, menu);

    // One row of the button table. The name is what OnClick receives and what the loop compares
    // with "MiniGame"; the label is only the wording on the button and can change freely.
    struct Small {
        const char* name;
        const char* label;
        Vec4 colour;
    };
    // The locomotive at the platform is the one the player drives.
    kit::Label(scene, "DisplayTrainName", canvas,
               RectLayout::Anchored(Anchor::kBottomLeft, Vec2(54.0f, 136.0f), Vec2(640.0f, 48.0f)),
               "Your train: " + LocomotiveLooks::Name(DrivenTrain()), 32.0f, TextAnchor::MiddleLeft, FontStyle::Regular);

    // "FbShareTrain" opens the garage on the locomotive after the current one.
    const Small smalls[] = {{"MiniGame", "TOY TRAINS", Colours::kPurple},
                            {"FbShareTrain", "NEXT TRAIN", Colours::kBlue},
                            {"DailyRewardBtn", "DAILY GIFT", Colours::kAmber},
                            {"Settings", "SETTINGS", Colours::kSlate},
                            {"LikeUs", "RATE US", Colours::kRed}};
    // The step of 212 is the button's width of 196 plus a gap of 16, so the five buttons start at
    // 48, 260, 472, 684 and 896, and the last ends at 1092. A new width needs a new step.
    float x = 48.0f;
    for (const Small& s : smalls) {
        Button* b = MenuButton(scene, canvas, s.name, s.label,
                               RectLayout::Anchored(Anchor::kBottomLeft, Vec2(x, 32.0f), Vec2(196.0f, kit::kButtonHeight)), s.colour,
                               26.0f, menu);
        x += 212.0f;
        // The toy trains take a tap only once their first level is in the game.
        if (std::string(s.name) == "MiniGame") {
            // Asked once, while the menu is built, so the level's scene has to be registered by
            // then. The button stays visible either way.
            b->SetInteractable(scene.GetEngine().Scenes().Has(SceneNames::PaperTrainLevel(1)));
        }
    }
}

}  // namespace

// Builds everything in dependency order: a component's fields are filled from objects that already
// exist, so moving a step up can leave it with nothing to point to.
void BuildMenuScene(Scene& scene) {
    Engine& engine = scene.GetEngine();
    // A named local, so the scope lasts until the whole scene has been built.
    Engine::BuildScope build(engine);
    BuildBackdrop(scene);

    GameObject* managerObject = scene.CreateObject("MenuManager");
    auto* menu = managerObject->AddComponent<MenuManager>();
    // Settings are optional: without the service the manager keeps its own default for the store
    // page.
    if (const Settings* settings = engine.GetServices().Get<Settings>()) menu->storePageUrl = settings->store_page_url;

    Canvas* canvas = UiFactory::CreateCanvas(scene, "Canvas");
    GameObject* root = &canvas->GetGameObject();
    BuildTitleAndButtons(scene, root, *menu);
    // Under the pop-ups: the notice never covers a card.
    GameObject* configNotice = BuildConfigLoadingNotice(scene, root);

    // Captures the manager's pointer by value, because the panels keep the handler after this
    // function has returned.
    const MenuClick onClick = [menu](const std::string& str) { menu->OnClick(str); };
    const SettingsPanel settings = BuildSettingsPanel(scene, root, onClick);
    menu->Settings = settings.panel;
    auto* volumes = managerObject->AddComponent<VolumeSettings>();
    volumes->musicSlider = settings.music;
    volumes->sfxSlider = settings.sfx;
    volumes->musicText = settings.musicPercent;
    volumes->sfxText = settings.sfxPercent;
    auto* graphics = managerObject->AddComponent<GraphicsSettings>();
    // Buttons are matched by position: automatic, low, medium, high. The order in
    // BuildSettingsPanel and in GraphicsSettings must agree; the ghost pair below follows the same
    // rule with on, then off.
    for (size_t i = 0; i < settings.graphics.size(); ++i) graphics->buttons[i] = settings.graphics[i];
    auto* ghost = managerObject->AddComponent<GhostSettings>();
    for (size_t i = 0; i < settings.ghost.size(); ++i) ghost->buttons[i] = settings.ghost[i];
    // The builder returns the reward component, while the menu wants the object that carries it.
    menu->DailyReward = &BuildDailyRewardPanel(scene, root, onClick).GetGameObject();
    const CrossPromoPanel promo = BuildCrossPromo(scene, root, onClick);
    menu->CrossPromo = promo.panel;
    // The link is looked up when the function is called, not now, since ReadXML is only created
    // further down. With no link present the result is an empty string.
    menu->crossPromoLink = [] { return ReadXML::crossPromoLink.value_or(std::string()); };
    // Added last of the pop-ups, so the quit question lies over the other cards.
    menu->QuitPopUp = BuildQuitPopUp(scene, root, onClick);

    // The menu tune, on the music channel; the remote configuration brings it to
    // full volume once its pictures had their time.
    AudioSource* music = kit::AddSceneMusic(scene, SynthClips::MenuMusic(), 0.7f, "MenuAudio");

    // The remote configuration and its cross-promotion, fetched at every start of the menu.
    auto* config = scene.CreateObject("ReadXML")->AddComponent<ReadXML>();
    // As with the store page, the defaults of ReadXML stay in place when there is no Settings
    // service.
    if (const Settings* settings = engine.GetServices().Get<Settings>()) {
        config->game_id = settings->game_id;
        config->isPortrait = settings->is_portrait;
    }
    config->MenuAudio = music;
    // The menu holds this same panel as CrossPromo. ReadXML is also given a way to open pop-ups
    // through the menu, so that opening stays in one place.
    config->CrossPopUp = promo.panel;
    config->openPopUp = [menu](GameObject& popUp) { menu->OpenPopUp(popUp); };
    config->crossImageSprite = promo.picture;
    config->LoadingPopUp = configNotice;

    // The one-time install ping.
    scene.CreateObject("HitURL")->AddComponent<HitURL>();
    // Kept as the last step, when the buttons of the title screen and of the pop-ups all exist.
    kit::AddButtonFeedback(scene);
}

}  // namespace game
