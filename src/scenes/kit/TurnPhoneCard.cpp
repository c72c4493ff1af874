#include "scenes/kit/TurnPhoneCard.h"

#include "core/PortraitCard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/kit/Hud.h"

namespace game::kit {

using namespace engine;

PortraitCard* BuildPortraitCard(Scene& scene) {
    Canvas* canvas = UiFactory::CreateCanvas(scene, "TurnPhoneCanvas", PortraitCard::kSortOrder);
    GameObject* root = &canvas->GetGameObject();
    // A plain full-screen shade: it takes every touch, so nothing below can be pressed.
    Image* shade = UiFactory::CreateImage(scene, "TurnPhoneCard", root, RectLayout::FillScreen(), Vec4(0.05f, 0.08f, 0.13f, 1.0f));
    GameObject* card = &shade->GetGameObject();
    // Sizes in the 1280-unit-wide canvas: an upright phone shows it at about a third of that.
    Label(scene, "TurnPhoneTitle", card, RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, 130.0f), Vec2(1160.0f, 180.0f)),
          "Turn your phone", 128.0f);
    Text* line = Label(scene, "TurnPhoneText", card,
                            RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f, -90.0f), Vec2(1160.0f, 220.0f)),
                            "The game is played with the phone held sideways.", 72.0f,
                            TextAnchor::MiddleCenter, FontStyle::Regular);
    line->SetWrap(true);
    // Right from the first frame: a scene opened upright never takes a touch meant for the card.
    root->SetActive(PortraitCard::Upright(scene.GetEngine()));
    auto* guard = scene.CreateObject("PortraitCard")->AddComponent<PortraitCard>();
    guard->card = root;
    return guard;
}

}  // namespace game::kit
