/*
 * Turns a layout, a colour and a callback into finished canvas widgets, so that scenes share one
 * look. The helpers create their objects through UiFactory under the parent they are given, adjust
 * the result and hand back raw pointers. A pop-up begins as a shade with a card on it, and its
 * rows and buttons are then added to the card's panel. Callbacks move into the button along with
 * their owner.
 */
#include "scenes/kit/Hud.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game::kit {

using namespace engine;

// Sets just these three fields; the rest of the style keeps the defaults of ButtonStyle.
ButtonStyle Style(const Vec4& colour, float fontSize, int cornerRadius) {
    ButtonStyle s;
    s.colour = colour;
    s.fontSize = fontSize;
    s.cornerRadius = cornerRadius;
    return s;
}

GameObject* Group(Scene& scene, const std::string& name, GameObject* parent) {
    // Filling the parent lets children anchor as if they sat in the parent directly.
    return &UiFactory::CreateRect(scene, name, parent, RectLayout::Fill())->GetGameObject();
}

Text* Label(Scene& scene, const std::string& name, GameObject* parent, const RectLayout& layout, const std::string& text,
            float size, TextAnchor align, FontStyle style) {
    Text* t = UiFactory::CreateText(scene, name, parent, layout, text, size, Vec4(1.0f), align, style);
    t->SetShadow(true);
    t->SetWrap(false);
    return t;
}

// The shine is a child of the body, covering roughly its upper 45 percent: on a body 40 units high
// it starts 22 units up. Both pieces refuse raycasts, so a tap on the icon reaches whatever lies
// beneath. The returned body therefore moves or hides the whole icon.
GameObject* BarIcon(Scene& scene, GameObject* parent, const RectLayout& layout) {
    Image* body = UiFactory::CreatePanel(scene, "BarIcon", parent, layout, Vec4(0.30f, 0.62f, 0.98f, 1.0f), 8);
    body->SetRaycastTarget(false);
    UiFactory::CreatePanel(scene, "BarShine", &body->GetGameObject(),
                           RectLayout::Stretch(Vec2(0.0f, 0.55f), Vec2(1.0f, 1.0f), 6.0f, 0.0f, 6.0f, 4.0f),
                           Vec4(0.72f, 0.88f, 1.0f, 0.9f), 5)
        ->SetRaycastTarget(false);
    return &body->GetGameObject();
}

Button* ActionButton(Scene& scene, const std::string& name, GameObject* parent, const RectLayout& layout,
                     const std::string& label, const Vec4& colour, std::function<void()> action, const Object* owner,
                     float fontSize) {
    Button* b = UiFactory::CreateButton(scene, name, parent, layout, label, Style(colour, fontSize));
    b->OnClick().AddListener(std::move(action), owner);
    return b;
}

Button* HoldButton(Scene& scene, const std::string& name, GameObject* parent, const RectLayout& layout,
                   const std::string& label, const Vec4& colour, std::function<void()> down, std::function<void()> up,
                   const Object* owner) {
    Button* b = UiFactory::CreateButton(scene, name, parent, layout, label, Style(colour, 30.0f));
    // Press and release are separate events, so the owner goes to both; otherwise one listener
    // could remain after the other had ended.
    b->OnPressed().AddListener(std::move(down), owner);
    b->OnReleased().AddListener(std::move(up), owner);
    return b;
}

// The panel hangs under the shade, so switching the shade object switches the whole pop-up.
// Nothing here hides it: a card that should start closed has to be switched off by its caller.
Card MakeCard(Scene& scene, GameObject* canvas, const std::string& name, const std::string& title, const Vec4& band,
              const Vec2& size) {
    Card card;
    Image* shade = UiFactory::CreateImage(scene, name, canvas, RectLayout::FillScreen(), Colours::kShade);
    card.shade = &shade->GetGameObject();
    Image* panel = UiFactory::CreatePanel(scene, name + "Panel", card.shade,
                                          RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f), size), Colours::kCard, 32);
    card.panel = &panel->GetGameObject();
    // Both anchors lie on the card's top edge, so the offset of -96 alone gives the band its
    // height, whatever the size of the card.
    UiFactory::CreatePanel(scene, "TitleBand", card.panel,
                           RectLayout::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), 0.0f, -96.0f, 0.0f, 0.0f), band, 32)
        ->SetRaycastTarget(false);
    Label(scene, "Title", card.panel, RectLayout::Stretch(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), 0.0f, -92.0f, 0.0f, 4.0f),
          title, 48.0f);
    return card;
}

Button* NamedButton(Scene& scene, const std::string& name, GameObject* parent, const RectLayout& layout,
                    const std::string& label, const Vec4& colour, std::function<void(const std::string&)> onClick,
                    const Object* owner, float fontSize) {
    Button* b = UiFactory::CreateButton(scene, name, parent, layout, label, Style(colour, fontSize, 22));
    // The same string names the object and is what the callback receives, so renaming a button
    // also changes what its handler has to match.
    b->BindClick(std::move(onClick), name, owner);
    return b;
}

Button* CloseButton(Scene& scene, GameObject* panel, const std::string& name,
                    std::function<void(const std::string&)> onClick, const Object* owner) {
    // The square side is the usual button height, which the header asserts is no smaller than the
    // least touch size.
    Button* b = UiFactory::CreateButton(scene, name, panel,
                                        RectLayout::Anchored(Anchor::kTopRight, Vec2(-6.0f, -4.0f), Vec2(kButtonHeight)),
                                        "X", Style(Colours::kRed, 34.0f, 34));
    b->BindClick(std::move(onClick), name, owner);
    return b;
}

Button* CardButton(Scene& scene, GameObject* panel, const std::string& name, const std::string& label, const Vec2& at,
                   const Vec2& size, const Vec4& colour, std::function<void(const std::string&)> onClick,
                   const Object* owner) {
    // The pivot is the middle of the button's lower edge, so the height in the offset is the gap
    // beneath it: 30 leaves 30 units free, however tall the button is.
    return NamedButton(scene, name, panel, RectLayout::Anchored(Anchor::kBottom, at, size, Vec2(0.5f, 0.0f)), label, colour,
                       std::move(onClick), owner);
}

// Each half is 240 units wide and centred 120 units off the middle, so the caption covers -240 to
// 0 and the value 0 to 240, which needs a card at least 480 wide. The offset is measured upwards
// and marks the row's centre: -150 puts the 44-unit row between 128 and 172 units below the card's
// top.
Text* CardRow(Scene& scene, GameObject* panel, const std::string& caption, const std::string& valueName, float y) {
    UiFactory::CreateText(scene, valueName + "Caption", panel,
                          RectLayout::Anchored(Anchor::kTop, Vec2(-120.0f, y), Vec2(240.0f, 44.0f), Vec2(0.5f, 0.5f)),
                          caption, 30.0f, Colours::kInk, TextAnchor::MiddleLeft, FontStyle::Regular)
        ->SetWrap(false);
    Text* value = UiFactory::CreateText(
        scene, valueName, panel, RectLayout::Anchored(Anchor::kTop, Vec2(120.0f, y), Vec2(240.0f, 44.0f), Vec2(0.5f, 0.5f)),
        "0", 32.0f, Colours::kInk, TextAnchor::MiddleRight, FontStyle::Bold);
    value->SetWrap(false);
    return value;
}

}  // namespace game::kit
