/*
 * Assembles ready-made widgets from scene objects and components. CreateRect makes the object with
 * its RectTransform, CreateImage and CreateText add a graphic to such an object, and the controls
 * are composed from these pieces. The control component is added after its child graphics exist,
 * then wired to them, and the returned pointer is that component. Starting values are set without
 * raising events.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/Scene.h"
#include "platform/ui/UiShapes.h"

namespace engine {

namespace {
// Colours of the parts a caller cannot style: the button's shadow, the scrollbar's track and
// handle, and the toggle's background and checkmark. A button's face and label take theirs from
// ButtonStyle.
constexpr Vec4 kShadowColour{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Vec4 kTrackColour{0.10f, 0.12f, 0.16f, 0.75f};
constexpr Vec4 kHandleColour{0.98f, 0.80f, 0.20f, 1.0f};
constexpr Vec4 kToggleOffColour{0.30f, 0.33f, 0.38f, 1.0f};
constexpr Vec4 kCheckColour{0.30f, 0.85f, 0.40f, 1.0f};
}  // namespace

Canvas* UiFactory::CreateCanvas(Scene& scene, std::string name, int sortOrder) {
    GameObject* object = scene.CreateObject(std::move(name));
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    return canvas;
}

RectTransform* UiFactory::CreateRect(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout) {
    GameObject* object = scene.CreateObject(std::move(name), parent);
    // The layout goes to the RectTransform's constructor. Callers reach the new object through the
    // returned component to add their graphic.
    return object->AddComponent<RectTransform>(layout);
}

Image* UiFactory::CreateImage(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                              Vec4 colour, SpritePtr sprite) {
    RectTransform* rt = CreateRect(scene, std::move(name), parent, layout);
    return rt->GetGameObject().AddComponent<Image>(colour, std::move(sprite));
}

Image* UiFactory::CreatePanel(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                              Vec4 colour, int cornerRadius) {
    return CreateImage(scene, std::move(name), parent, layout, colour, UiShapes::RoundedRect(cornerRadius));
}

Text* UiFactory::CreateText(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                            std::string text, float fontSize, Vec4 colour, TextAnchor alignment, FontStyle style) {
    RectTransform* rt = CreateRect(scene, std::move(name), parent, layout);
    return rt->GetGameObject().AddComponent<Text>(std::move(text), fontSize, colour, alignment, style);
}

Button* UiFactory::CreateButton(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                                std::string label, const ButtonStyle& style) {
    RectTransform* rt = CreateRect(scene, std::move(name), parent, layout);
    GameObject* object = &rt->GetGameObject();
    // Children are created from back to front: shadow, background, label. Without a drop shadow,
    // no "Shadow" object exists.
    if (style.dropShadow) {
        Image* shadow = CreateImage(scene, "Shadow", object, RectLayout::Fill(), kShadowColour,
                                    UiShapes::RoundedRect(style.cornerRadius));
        // The shadow has the same layout as the background and is then moved 5 units down, so that
        // it shows below the lower edge.
        shadow->GetTransform().SetLocalPosition(Vec3(0.0f, -5.0f, 0.0f));
        shadow->SetRaycastTarget(false);
    }
    Image* background = CreateImage(scene, "Background", object, RectLayout::Fill(), style.colour,
                                    UiShapes::RoundedRect(style.cornerRadius, true));
    Text* text = CreateText(scene, "Text", object, RectLayout::Fill(8.0f), std::move(label), style.fontSize,
                            style.labelColour, TextAnchor::MiddleCenter, FontStyle::Bold);
    text->SetShadow(true);
    // The label breaks only at '\n'. Shrink-to-fit stays off, so a label wider than its rectangle
    // runs out at both sides.
    text->SetWrap(false);
    auto* button = object->AddComponent<Button>();
    // Needed because the image sits on a child: TargetGraphic falls back only to a Graphic on the
    // button's own object, which has none, so nothing would be tinted.
    button->SetTargetGraphic(background);
    return button;
}

Scrollbar* UiFactory::CreateScrollbar(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                                      ScrollbarDirection direction, float handleSize, float value) {
    // The track's own object carries the scrollbar, unlike the button and toggle, whose pictures
    // are all children.
    Image* track = CreatePanel(scene, std::move(name), parent, layout, kTrackColour, 16);
    GameObject* object = &track->GetGameObject();
    const bool vertical = direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom;
    // The handle spans the track across its axis, less a small inset; the scrollbar sets its anchors along it.
    RectLayout handleLayout = RectLayout::Fill();
    // The negative delta narrows the handle across the track: a vertical track 40 wide gets a
    // handle 32 wide.
    handleLayout.sizeDelta = vertical ? Vec2(-8.0f, 0.0f) : Vec2(0.0f, -8.0f);
    Image* handle = CreatePanel(scene, "Handle", object, handleLayout, kHandleColour, 14);
    // Replaces the sprite from CreatePanel, which calls RoundedRect with the radius alone. The
    // radius stays 14, and the second argument matches that of the button's and toggle's
    // backgrounds.
    handle->SetSprite(UiShapes::RoundedRect(14, true));
    auto* scrollbar = object->AddComponent<Scrollbar>();
    scrollbar->SetDirection(direction);
    scrollbar->SetHandleSize(handleSize);
    scrollbar->SetHandleRect(handle->GetGameObject().GetComponent<RectTransform>());
    // Without this the fallback would find the track's image on the same object and tint the track
    // instead of the handle.
    scrollbar->SetTargetGraphic(handle);
    // The value comes last, once direction, size and handle are in place.
    scrollbar->SetValueWithoutNotify(value);
    return scrollbar;
}

Toggle* UiFactory::CreateToggle(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                                std::string label, bool isOn) {
    RectTransform* rt = CreateRect(scene, std::move(name), parent, layout);
    GameObject* object = &rt->GetGameObject();
    Image* background = CreateImage(scene, "Background", object, RectLayout::Fill(), kToggleOffColour,
                                    UiShapes::RoundedRect(16, true));
    Image* check = CreateImage(scene, "Checkmark", object, RectLayout::Fill(8.0f), kCheckColour,
                               UiShapes::RoundedRect(12, true));
    // The label's constructor turns off its raycastTarget_ as well, so neither piece lying over
    // the background is a target for touches.
    check->SetRaycastTarget(false);
    // An empty label creates no "Label" object, so code that looks for that child must allow for
    // its absence.
    if (!label.empty()) {
        Text* text = CreateText(scene, "Label", object, RectLayout::Fill(6.0f), std::move(label), 26.0f, Vec4(1.0f),
                                TextAnchor::MiddleCenter, FontStyle::Bold);
        text->SetShadow(true);
        text->SetWrap(false);
    }
    auto* toggle = object->AddComponent<Toggle>();
    toggle->SetTargetGraphic(background);
    // Applies the toggle's initial off state and so hides the checkmark. The next call shows it
    // again when isOn is true.
    toggle->SetCheckmark(check);
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

}  // namespace engine
