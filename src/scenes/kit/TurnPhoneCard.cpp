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
    // Across the canvas's width, whatever it is: held upright, a phone's canvas is
    // about 720 units wide (a unit is never under 0.54 dp); the text wraps in it.
    const auto across = [](float y, float height) {
        RectLayout l = RectLayout::Stretch(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), 40.0f, 0.0f, 40.0f, 0.0f);
        l.sizeDelta.y = height;
        l.anchoredPosition.y = y;
        return l;
    };
    Text* title = Label(scene, "TurnPhoneTitle", card, across(120.0f, 150.0f), "Turn your phone", 64.0f);
    title->SetShrinkToFit(true);
    Text* line = Label(scene, "TurnPhoneText", card, across(-60.0f, 160.0f), "The game is played with the phone held sideways.",
                       40.0f, TextAnchor::MiddleCenter, FontStyle::Regular);
    line->SetWrap(true);
    // Right from the first frame: a scene opened upright never takes a touch meant for the card.
    root->SetActive(PortraitCard::Upright(scene.GetEngine()));
    auto* guard = scene.CreateObject("PortraitCard")->AddComponent<PortraitCard>();
    guard->card = root;
    return guard;
}

}  // namespace game::kit
