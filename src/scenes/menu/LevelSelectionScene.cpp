/*
 * Builds the level selection screen: a canvas with a grid of card buttons, whose rounded card
 * pictures are computed pixel by pixel. The builder creates the LevelSelection component first and
 * then hands it the objects it makes: buttons, padlocks, records, the star total and the note
 * panel. The helpers above it build the parts of one button and return what the component has to
 * keep. Levels are added in ascending order, one entry per list, so the lists stay parallel.
 * Clicks return to the component through lambdas that hold its pointer.
 */
#include "scenes/menu/LevelSelectionScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameEnums.h"
#include "core/SceneNames.h"
#include "meta/LevelSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiShapes.h"
#include "platform/audio/SynthClips.h"
#include "scenes/kit/Hud.h"
#include "scenes/kit/Pictures.h"
#include "scenes/kit/SceneSound.h"
#include "scenes/menu/RoutePicture.h"

namespace game {

using namespace engine;
namespace Colours = kit::Colours;

namespace {

// Six buttons and five gaps of 14 make a full row 6 * 192 + 5 * 14 = 1222 units wide, so check the
// canvas width before enlarging the button or the row count.
constexpr Vec2 kButtonSize{192.0f, 224.0f};
constexpr int kPerRow = 6;
/// The route map fills the button below its number and padlock (both 72 units
/// from the top edge at most).
constexpr Vec2 kMapSize{176.0f, 112.0f};

/// A rounded card picture of `colour` with a darker rim, sliced at its corners.
SpritePtr CardPicture(Vec4 colour) {
    // The size must stay above twice the radius plus the slice margins used at the end, or no
    // middle part is left to stretch.
    constexpr int kSize = 64;
    constexpr float kRadius = 22.0f;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Clamping the pixel centre to the inner square from 22 to 42 gives the nearest point
            // of that square. The distance to it is 0 inside and grows outwards, so one formula
            // yields both straight sides and round corners.
            const float px = std::clamp(static_cast<float>(x) + 0.5f, kRadius, kSize - kRadius);
            const float py = std::clamp(static_cast<float>(y) + 0.5f, kRadius, kSize - kRadius);
            const float d = std::hypot(static_cast<float>(x) + 0.5f - px, static_cast<float>(y) + 0.5f - py);
            // Coverage falls from 1 to 0 across one pixel at the radius, which smooths the
            // outline. Pixel (0, 0) has d = hypot(21.5, 21.5), about 30.4, and cover 0; pixel (0,
            // 32) on the side has d = 21.5 and cover 1.
            const float cover = std::clamp(kRadius + 0.5f - d, 0.0f, 1.0f);
            // The rim fades in between d = 17 and d = 18 and then stays at full strength out to
            // the edge.
            const float rim = std::clamp(d - (kRadius - 5.0f), 0.0f, 1.0f);
            // The rim takes off a quarter of the brightness and the row number up to another 12 %.
            // The lowest shade is about 0.63, so colour components between 0 and 1 keep the byte
            // casts below in range.
            const float shade = 1.0f - 0.25f * rim - 0.12f * static_cast<float>(y) / kSize;
            std::uint8_t* p = &rgba[static_cast<size_t>(y * kSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(255.0f * colour.r * shade);
            p[1] = static_cast<std::uint8_t>(255.0f * colour.g * shade);
            p[2] = static_cast<std::uint8_t>(255.0f * colour.b * shade);
            // Coverage goes into alpha alone; the colour bytes are not multiplied by it.
            p[3] = static_cast<std::uint8_t>(255.0f * cover * colour.a);
        }
    }
    auto texture = std::make_shared<Texture>(kSize, kSize, std::move(rgba));
    texture->SetSmooth(true);
    // The slice border is 24 pixels, two more than the radius, so the curved corners lie wholly
    // outside the stretched part. Of the 64 pixels, 64 - 2 * 24 = 16 remain to stretch.
    return Sprite::FromTexture(texture, Vec2(0.5f), Vec4(kRadius + 2.0f));
}

/// A padlock in the button's top right corner: a shackle ring over a body, on a
/// round dark backing, with the level's number beside it (the number label
/// itself is off while the level is locked).
GameObject* Padlock(Scene& scene, GameObject* parent, int level) {
    GameObject* lock = kit::Group(scene, "Padlock", parent);
    // Same rectangle, size and alignment as the button's own "Number" label, in a greyer colour,
    // so the number does not jump when a level is unlocked. Change both together.
    UiFactory::CreateText(scene, "LockedNumber", lock,
                          RectLayout::Anchored(Anchor::kTopLeft, Vec2(14.0f, -6.0f), Vec2(120.0f, 64.0f)),
                          std::to_string(level), 54.0f, Vec4(0.30f, 0.33f, 0.38f, 1.0f), TextAnchor::MiddleLeft,
                          FontStyle::Bold)
        ->SetRaycastTarget(false);
    Image* backing = UiFactory::CreateImage(scene, "LockBacking", lock,
                                            RectLayout::Anchored(Anchor::kTopRight, Vec2(-10.0f, -10.0f), Vec2(72.0f, 72.0f)),
                                            Vec4(0.10f, 0.12f, 0.16f, 0.80f), UiShapes::Circle(128));
    backing->SetRaycastTarget(false);
    // The shackle and body hang on the backing and are placed from its centre, so moving the
    // backing moves the whole lock.
    GameObject* icon = &backing->GetGameObject();
    Image* shackle = UiFactory::CreateImage(scene, "Shackle", icon,
                                            RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, 10.0f), Vec2(34.0f, 34.0f)),
                                            Vec4(0.86f, 0.88f, 0.92f, 1.0f), UiShapes::Ring(64, 14));
    shackle->SetRaycastTarget(false);
    // The body reaches from -24 to 6 and the ring from -7 to 27, so they overlap by 13 units and
    // leave no gap between them.
    Image* body = UiFactory::CreateImage(scene, "Body", icon,
                                         RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, -9.0f), Vec2(42.0f, 30.0f)),
                                         Colours::kAmber, UiShapes::RoundedRect(8));
    body->SetRaycastTarget(false);
    return lock;
}

/// The level's record in the button's top right corner (where a locked level's
/// padlock stands): three small stars, and the best time under the number;
/// shown once completed.
LevelSelection::Record RecordBadge(Scene& scene, GameObject* button) {
    // Collects pointers to the group, the three stars and the time text, so that the component can
    // fill them in later without searching the scene.
    LevelSelection::Record record;
    GameObject* group = kit::Group(scene, "Record", button);
    record.group = group;
    for (int i = 0; i < 3; ++i) {
        // The offsets run -60, -34, -8 for i = 0, 1, 2, so the star array goes from left to right.
        // The step equals the star's width, which makes the stars touch without overlapping.
        Image* star = UiFactory::CreateImage(scene, "RecordStar" + std::to_string(i + 1), group,
                                             RectLayout::Anchored(Anchor::kTopRight, Vec2(-8.0f - 26.0f * static_cast<float>(2 - i), -10.0f),
                                                                  Vec2(26.0f, 26.0f)),
                                             Vec4(1.0f), kit::StarPicture());
        star->SetRaycastTarget(false);
        record.stars[static_cast<size_t>(i)] = star;
    }
    // Under the number, over the route map, at the least readable size.
    Text* time = UiFactory::CreateText(scene, "RecordTime", group,
                                       RectLayout::Anchored(Anchor::kTopRight, Vec2(-10.0f, -72.0f), Vec2(172.0f, 30.0f)), "",
                                       kit::kMinTextSize, Colours::kInk, TextAnchor::MiddleRight, FontStyle::Bold);
    time->SetWrap(false);
    time->SetRaycastTarget(false);
    record.time = time;
    // Built complete but hidden, with an empty time; whoever shows the group has to set the text
    // and stars as well.
    group->SetActive(false);
    return record;
}

// Loads and parses the level's JSON, for example "levels/Level3.json" for level 3. An empty result
// means no map can be drawn, and the caller then leaves the picture out.
std::optional<RoutePicture> ReadRoute(Engine& engine, int level) {
    const std::string asset = "levels/" + SceneNames::DrivingLevel(level) + ".json";
    const auto text = engine.GetResources().LoadText(asset);
    // A file that cannot be loaded is passed over without a message, while one that loads but
    // gives no route is logged below with the parser's reason.
    if (!text) return std::nullopt;
    std::string error;
    auto map = RoutePicture::FromLevelJson(*text, asset, &error);
    if (!map) LogWarning("level selection: no route map for " + asset + ": " + error);
    return map;
}

}  // namespace

// The component has to exist before the buttons, since the loop asks it which levels are available
// and takes its card picture.
void BuildLevelSelectionScene(Scene& scene) {
    Engine& engine = scene.GetEngine();
    // The scope object lives until the function returns, so everything below is built inside it.
    Engine::BuildScope build(engine);
    auto* camera = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->SetClearMode(CameraClear::SolidColour);
    camera->SetClearColour(Vec4(0.20f, 0.36f, 0.52f, 1.0f));

    GameObject* root = &UiFactory::CreateCanvas(scene, "Canvas")->GetGameObject();
    auto* selection = scene.CreateObject("LevelSelection")->AddComponent<LevelSelection>();
    // The order matters: the loop starts the buttons with index 0, the light card, and index 1 is
    // the greyer one.
    selection->_sprites = {CardPicture(Vec4(0.99f, 0.97f, 0.90f, 1.0f)), CardPicture(Vec4(0.62f, 0.66f, 0.72f, 1.0f))};

    kit::Label(scene, "Title", root, RectLayout::Anchored(Anchor::kTop, Vec2(0.0f, -28.0f), Vec2(900.0f, 80.0f)),
               "CHOOSE A LEVEL", 56.0f);
    // The stars of all levels, at the top right.
    Image* totalStar = UiFactory::CreateImage(scene, "TotalStarsIcon", root,
                                              RectLayout::Anchored(Anchor::kTopRight, Vec2(-196.0f, -38.0f), Vec2(56.0f, 56.0f)),
                                              Colours::kAmber, kit::StarPicture());
    totalStar->SetRaycastTarget(false);
    selection->totalStars = kit::Label(scene, "TotalStars", root,
                                       RectLayout::Anchored(Anchor::kTopRight, Vec2(-32.0f, -32.0f), Vec2(160.0f, 66.0f)), "",
                                       36.0f, TextAnchor::MiddleLeft);
    kit::ActionButton(scene, "LevelBack", root,
                      RectLayout::Anchored(Anchor::kTopLeft, Vec2(32.0f, -20.0f), Vec2(180.0f, kit::kButtonHeight)), "< BACK",
                      Colours::kSlate, [selection] { selection->OnBackClick(); }, selection, 30.0f);

    const float gap = 14.0f;
    for (int level = 1; level <= GameEnums::iTotalLevels; ++level) {
        const int column = (level - 1) % kPerRow;
        const int row = (level - 1) / kPerRow;
        // The last row may be shorter and is centred by its own width. With 11 levels, row 1 holds
        // min(6, 11 - 6) = 5 buttons and is 5 * 192 + 4 * 14 = 1016 wide.
        const int inRow = std::min(kPerRow, GameEnums::iTotalLevels - row * kPerRow);
        const float width = inRow * kButtonSize.x + (inRow - 1) * gap;
        // For that row of five the centres run from -508 + 96 = -412 in steps of 206 to 412. Rows
        // are 224 + 14 + 4 = 242 apart, so the second one is at -366.
        const Vec2 at(-width * 0.5f + kButtonSize.x * 0.5f + static_cast<float>(column) * (kButtonSize.x + gap),
                      -124.0f - static_cast<float>(row) * (kButtonSize.y + gap + 4.0f));
        const std::string name = SceneNames::DrivingLevel(level);
        Image* picture = UiFactory::CreateImage(scene, name, root, RectLayout::Anchored(Anchor::kTop, at, kButtonSize),
                                                Vec4(1.0f), selection->_sprites[0]);
        picture->SetType(ImageType::Sliced);
        GameObject* button = &picture->GetGameObject();
        // The first child is the label that the lock rule switches on and off.
        Text* number = UiFactory::CreateText(scene, "Number", button,
                                             RectLayout::Anchored(Anchor::kTopLeft, Vec2(14.0f, -6.0f), Vec2(120.0f, 64.0f)),
                                             std::to_string(level), 54.0f, Colours::kInk, TextAnchor::MiddleLeft,
                                             FontStyle::Bold);
        number->SetRaycastTarget(false);
        // Availability decides four things for this button: route map, "coming soon" texts,
        // padlock and whether it can be pressed.
        const bool available = selection->IsLevelAvailable(level);
        // The file is not read for an unavailable level. An available level without a readable
        // route still gets a working button, just without the map.
        if (const auto route = available ? ReadRoute(engine, level) : std::nullopt) {
            Image* map = UiFactory::CreateImage(scene, "RouteMap", button,
                                                RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 10.0f), kMapSize, Vec2(0.5f, 0.0f)),
                                                Vec4(1.0f),
                                                Sprite::FromTexture(route->Paint(static_cast<int>(kMapSize.x),
                                                                                 static_cast<int>(kMapSize.y))));
            map->SetRaycastTarget(false);
        }
        if (!available) {
            // This number is separate from "Number" and belongs to no list, so switching the first
            // child off does not remove it.
            UiFactory::CreateText(scene, "SoonNumber", button,
                                  RectLayout::Anchored(Anchor::kTopLeft, Vec2(14.0f, -6.0f), Vec2(120.0f, 64.0f)),
                                  std::to_string(level), 54.0f, Vec4(0.30f, 0.33f, 0.38f, 1.0f), TextAnchor::MiddleLeft,
                                  FontStyle::Bold)
                ->SetRaycastTarget(false);
            Text* soon = UiFactory::CreateText(scene, "ComingSoon", button,
                                               RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 40.0f), Vec2(180.0f, 100.0f),
                                                                    Vec2(0.5f, 0.0f)),
                                               "COMING\nSOON", 30.0f, Vec4(0.93f, 0.95f, 0.98f, 1.0f),
                                               TextAnchor::MiddleCenter, FontStyle::Bold);
            soon->SetShadow(true);
            soon->SetWrap(true);
            soon->SetRaycastTarget(false);
        }
        // A level that is not there yet shows "coming soon" instead of a padlock.
        selection->lockIcons.emplace_back(available ? Padlock(scene, button, level) : nullptr);
        // Added after the number label, which must remain the button's first child.
        selection->records.push_back(RecordBadge(scene, button));
        auto* press = button->AddComponent<Button>();
        press->SetTargetGraphic(picture);
        press->SetInteractable(available);
        // The level is captured by value, giving each button its own number after the loop
        // variable is gone.
        press->OnClick().AddListener([selection, level] { selection->OnLevelClick(level); }, selection);
        selection->LevelButton.emplace_back(button);
    }
    // The note starts hidden through its panel, which takes the label with it; the component
    // receives both, one to show and one to write in.
    Image* notePanel = UiFactory::CreatePanel(scene, "LockedNotePanel", root,
                                              RectLayout::Anchored(Anchor::kBottom, Vec2(0.0f, 12.0f), Vec2(560.0f, 64.0f),
                                                                   Vec2(0.5f, 0.0f)),
                                              Colours::kSlate, 24);
    notePanel->SetRaycastTarget(false);
    Text* note = kit::Label(scene, "LockedNote", &notePanel->GetGameObject(), RectLayout::Fill(), "", 34.0f);
    note->SetRaycastTarget(false);
    notePanel->GetGameObject().SetActive(false);
    selection->lockedNotePanel = &notePanel->GetGameObject();
    selection->lockedNote = note;
    kit::AddSceneMusic(scene, SynthClips::GarageMusic(), 0.6f);
    kit::AddButtonFeedback(scene);
}

}  // namespace game
