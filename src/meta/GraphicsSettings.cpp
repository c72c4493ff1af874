/*
 * Maps four buttons to an optional quality level, stores the level of the pressed one and
 * recolours the row. Start attaches the listeners and draws once; after that each press writes
 * first and then calls Show, which reads the setting back from the save.
 */
#include "meta/GraphicsSettings.h"

#include "core/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace game {

namespace {

constexpr engine::Vec4 kPicked{0.18f, 0.64f, 0.32f, 1.0f};
constexpr engine::Vec4 kOther{0.22f, 0.28f, 0.36f, 1.0f};

/// The setting of button `index` (0 auto, then low, medium, high).
std::optional<engine::GraphicsQuality> SettingOf(size_t index) {
    if (index == 0) return std::nullopt;
    // Shifts past the auto button: index 2 becomes level 1. The enum's values must run from 0 in
    // the order of the buttons.
    return static_cast<engine::GraphicsQuality>(index - 1);
}

}  // namespace

std::optional<engine::GraphicsQuality> GraphicsSettings::Setting(engine::Engine& engine) {
    return SaveData::Of(engine).GraphicsSetting();
}

void GraphicsSettings::SetSetting(engine::Engine& engine, std::optional<engine::GraphicsQuality> fixed) {
    SaveData::Of(engine).SetGraphicsSetting(fixed);
}

void GraphicsSettings::Start() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].Get();
        if (button == nullptr) continue;
        button->OnClick().AddListener(
            [this, i] {
                SetSetting(GetEngine(), SettingOf(i));
                Show();
            },
            this);
    }
    Show();
}

void GraphicsSettings::Show() {
    const std::optional<engine::GraphicsQuality> setting = Setting(GetEngine());
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].Get();
        if (button == nullptr) continue;
        // Two empty optionals compare equal, so the auto button is green when no level is fixed.
        if (engine::Graphic* face = button->TargetGraphic()) face->SetColour(SettingOf(i) == setting ? kPicked : kOther);
    }
}

}  // namespace game
