#pragma once
// Builders of UI objects for scene code: each creates a named scene object (under
// `parent`, which may be a canvas or any UI element) with its RectTransform and
// widget, styled to read well on a phone (rounded shapes, bold labels with a
// shadow), and returns the widget. Controls are named as the automation
// scripts address them: a button after the text it passes to its handler.
//
// Structure of the composite controls (children by name):
//   button:    Shadow (Image), Background (Image, tinted when pressed), Text
//   scrollbar: the track Image on the object itself, Handle (Image)
//   toggle:    Background (Image, the swappable picture), Checkmark (Image), Label (Text)

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine {

class GameObject;
class Scene;

struct ButtonStyle {
    Vec4 colour{0.13f, 0.52f, 0.90f, 1.0f};
    Vec4 labelColour{1.0f};
    float fontSize = 30.0f;
    int cornerRadius = 18;
    bool dropShadow = true;
};

class UiFactory {
public:
    static Canvas* CreateCanvas(Scene& scene, std::string name = "Canvas", int sortOrder = 0);
    static RectTransform* CreateRect(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout);
    static Image* CreateImage(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                              Vec4 colour, SpritePtr sprite = nullptr);
    /// A rounded panel (sliced) of `colour`.
    static Image* CreatePanel(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                              Vec4 colour, int cornerRadius = 24);
    static Text* CreateText(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                            std::string text, float fontSize = 32.0f, Vec4 colour = Vec4(1.0f),
                            TextAnchor alignment = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Regular);
    /// A rounded button labelled `label`; bind it with Button::BindClick(handler, name).
    static Button* CreateButton(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                                std::string label, const ButtonStyle& style = ButtonStyle{});
    static Scrollbar* CreateScrollbar(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                                      ScrollbarDirection direction, float handleSize = 0.25f, float value = 0.0f);
    static Toggle* CreateToggle(Scene& scene, std::string name, GameObject* parent, const RectLayout& layout,
                                std::string label = "", bool isOn = false);
};

}  // namespace engine
