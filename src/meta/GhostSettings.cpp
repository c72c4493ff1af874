/*
 * Turns a press on one of two buttons into the stored ghost setting and recolours both from the
 * save, so the colours show what is stored, not what was pressed.
 */
#include "meta/GhostSettings.h"

#include "core/DrivingRecords.h"
#include "core/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace game {

namespace {

constexpr engine::Vec4 kPicked{0.18f, 0.64f, 0.32f, 1.0f};
constexpr engine::Vec4 kOther{0.22f, 0.28f, 0.36f, 1.0f};

}  // namespace

void GhostSettings::Start() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].Get();
        if (button == nullptr) continue;
        button->OnClick().AddListener(
            [this, i] {
                DrivingRecords::SetGhostShown(SaveData::Of(GetEngine()), i == 0);
                Show();
            },
            this);
    }
    Show();
}

void GhostSettings::Show() {
    const bool shown = DrivingRecords::GhostShown(SaveData::Of(GetEngine()));
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].Get();
        if (button == nullptr) continue;
        // Button 0 is green when the ghost is shown. When it is hidden, button 1 matches instead,
        // because both sides of the comparison are false.
        if (engine::Graphic* face = button->TargetGraphic()) face->SetColour((i == 0) == shown ? kPicked : kOther);
    }
}

}  // namespace game
