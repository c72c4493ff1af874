#pragma once
// The screen vocabulary every scene's canvas is built from: the palette, the
// rounded button style, full-screen groups, white shadowed labels, buttons that
// act on a tap or while held, and the pop-up card (a shade over the screen with
// a rounded card, its title band, buttons and "caption … value" rows). Sizes are
// canvas units (pixels at 1280×720; a unit is never under Canvas::kLeastDpPerUnit
// dp): no touch control is smaller than kMinControlSize either way and no text
// lower than kMinTextSize, so each is a finger wide and readable on every screen.

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace engine {
class Button;
class GameObject;
class Object;
class Scene;
}  // namespace engine

namespace game::kit {

/// The smallest side of any touch control: 48 dp on every screen (about 89 units).
inline constexpr float kMinControlSize = engine::Canvas::UnitsForDp(48.0f);
/// The smallest height of any text: 14 pt on every screen (about 26 units).
inline constexpr float kMinTextSize = engine::Canvas::UnitsForDp(14.0f);
/// The height of the usual button (and slider): 52 dp on the smallest phone.
inline constexpr float kButtonHeight = 96.0f;
static_assert(kButtonHeight >= kMinControlSize);

/// The palette of buttons, bands and panels.
namespace Colours {
inline constexpr engine::Vec4 kBlue{0.13f, 0.52f, 0.90f, 1.0f};
inline constexpr engine::Vec4 kRed{0.86f, 0.20f, 0.17f, 1.0f};
inline constexpr engine::Vec4 kAmber{0.95f, 0.62f, 0.10f, 1.0f};
inline constexpr engine::Vec4 kOrange{0.95f, 0.55f, 0.10f, 1.0f};
inline constexpr engine::Vec4 kSlate{0.22f, 0.28f, 0.36f, 1.0f};
inline constexpr engine::Vec4 kGrey{0.40f, 0.45f, 0.52f, 1.0f};
inline constexpr engine::Vec4 kGreen{0.18f, 0.64f, 0.32f, 1.0f};
inline constexpr engine::Vec4 kPurple{0.56f, 0.30f, 0.80f, 1.0f};
/// Dark see-through panel behind read-outs over the 3D view.
inline constexpr engine::Vec4 kPanel{0.05f, 0.08f, 0.13f, 0.62f};
/// The shade a pop-up lays over the screen.
inline constexpr engine::Vec4 kShade{0.02f, 0.04f, 0.08f, 0.55f};
/// A pop-up card and the ink written on it.
inline constexpr engine::Vec4 kCard{0.97f, 0.96f, 0.93f, 0.98f};
inline constexpr engine::Vec4 kInk{0.12f, 0.15f, 0.22f, 1.0f};
}  // namespace Colours

/// The rounded button style in `colour` with white labels of `fontSize`.
engine::ButtonStyle Style(const engine::Vec4& colour, float fontSize = 26.0f, int cornerRadius = 20);

/// An empty full-size rect `name` under `parent`, to switch a set of controls on and off together.
engine::GameObject* Group(engine::Scene& scene, const std::string& name, engine::GameObject* parent);

/// White text with a shadow, on one line.
engine::Text* Label(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                    const engine::RectLayout& layout, const std::string& text, float size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    engine::FontStyle style = engine::FontStyle::Bold);

/// A button that runs `action` on a tap; `owner` ends the listener with it.
engine::Button* ActionButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                             const engine::RectLayout& layout, const std::string& label, const engine::Vec4& colour,
                             std::function<void()> action, const engine::Object* owner = nullptr,
                             float fontSize = 24.0f);

/// A button in the style of `colour` whose tap passes its own name to `onClick`
/// (the scripts address it by that name); `owner` ends the listener with it.
engine::Button* NamedButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                            const engine::RectLayout& layout, const std::string& label, const engine::Vec4& colour,
                            std::function<void(const std::string&)> onClick, const engine::Object* owner = nullptr,
                            float fontSize = 28.0f);

/// A button that acts while it is held: `down` when pressed, `up` when let go.
engine::Button* HoldButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                           const engine::RectLayout& layout, const std::string& label, const engine::Vec4& colour,
                           std::function<void()> down, std::function<void()> up, const engine::Object* owner = nullptr);

/// A pop-up: `shade` covers the screen (and keeps touches off what lies below),
/// `panel` is the card in its middle.
struct Card {
    engine::GameObject* shade = nullptr;
    engine::GameObject* panel = nullptr;
};

/// The shade `name` over the whole `canvas` and the rounded card "<name>Panel" of
/// `size` in its middle with a `band`-coloured title band reading `title`.
Card MakeCard(engine::Scene& scene, engine::GameObject* canvas, const std::string& name, const std::string& title,
              const engine::Vec4& band, const engine::Vec2& size);

/// The red "X" in the corner of a card's title band (a finger wide); a tap
/// passes `name` to `onClick`.
engine::Button* CloseButton(engine::Scene& scene, engine::GameObject* panel, const std::string& name,
                            std::function<void(const std::string&)> onClick, const engine::Object* owner = nullptr);

/// A button on a card, `at` above the card's bottom middle; a tap passes the
/// button's name to `onClick`.
engine::Button* CardButton(engine::Scene& scene, engine::GameObject* panel, const std::string& name,
                           const std::string& label, const engine::Vec2& at, const engine::Vec2& size,
                           const engine::Vec4& colour, std::function<void(const std::string&)> onClick,
                           const engine::Object* owner = nullptr);

/// The bar icon of the bar balance ("BarIcon"): a bright ingot with a highlight; takes no touches.
engine::GameObject* BarIcon(engine::Scene& scene, engine::GameObject* parent, const engine::RectLayout& layout);

/// One "caption ...... value" row `y` below the card's top; returns the value text "0" named `valueName`.
engine::Text* CardRow(engine::Scene& scene, engine::GameObject* panel, const std::string& caption,
                      const std::string& valueName, float y);

}  // namespace game::kit
