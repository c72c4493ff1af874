#pragma once
// The player's graphics setting on the settings card: AUTO (the game chooses
// the quality from how fast frames are drawn on this device), LOW, MEDIUM or
// HIGH (kept whatever frames cost). Stored under engine::GraphicsSetting's key,
// where a windowed run's quality chooser reads it as it changes. The button of
// the setting in force shows green, the others slate.

#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/GraphicsQuality.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace game {

class GraphicsSettings : public engine::Component {
public:
    /// The buttons AUTO, LOW, MEDIUM and HIGH, in that order.
    std::array<engine::Ref<engine::Button>, 4> buttons;

    /// The stored setting: a fixed level, or nothing for auto (also when never set).
    static std::optional<engine::GraphicsQuality> Setting(engine::Engine& engine);
    static void SetSetting(engine::Engine& engine, std::optional<engine::GraphicsQuality> fixed);

    /// Listens to the buttons and shows the stored setting.
    void Start() override;

private:
    void Show();
};

}  // namespace game
