// The graphics setting's buttons on the settings card: what they store and how
// they show the setting in force.

#include <gtest/gtest.h>

#include <string>

#include "meta/GraphicsSettings.h"
#include "meta/MenuTestFixture.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"

namespace {

using engine::GraphicsQuality;

// The buttons stand in the order auto, low, medium, high, so an index means the same setting in
// buttons_, in Picked() and in the tests.
class GraphicsSettingsTest : public MenuTestFixture {
protected:
    // Runs no frame itself: the tests run one afterwards to let the panel start, and can put a
    // setting in the store before that.
    void OpenPanel() {
        engine::Engine::BuildScope build(engine_);
        engine::Scene& scene = GetScene();
        engine::GameObject* canvas = &engine::UiFactory::CreateCanvas(scene)->GetGameObject();
        auto* settings = scene.CreateObject("Settings")->AddComponent<game::GraphicsSettings>();
        const char* names[] = {"GraphicsAuto", "GraphicsLow", "GraphicsMedium", "GraphicsHigh"};
        for (size_t i = 0; i < 4; ++i) {
            buttons_[i] = engine::UiFactory::CreateButton(scene, names[i], canvas, engine::RectLayout{}, names[i]);
            settings->buttons[i] = buttons_[i];
        }
    }
    /// Index of the one button drawn as picked (-1: none or more than one).
    int Picked() const {
        int picked = -1;
        for (int i = 0; i < 4; ++i) {
            // Only the colour tells a picked button: its green is above 0.5.
            if (buttons_[i]->TargetGraphic()->Colour().g > 0.5f) {
                if (picked >= 0) return -1;
                picked = i;
            }
        }
        return picked;
    }
    // Keeps "nothing stored" apart from a stored "auto", though the panel shows both as auto.
    std::string Stored() const {
        return store_->HasKey(engine::GraphicsSetting::kKey) ? store_->GetString(engine::GraphicsSetting::kKey) : "<none>";
    }
    engine::Button* buttons_[4] = {};
};

TEST_F(GraphicsSettingsTest, AutoUntilSetAndNothingStoredByLooking) {
    OpenPanel();
    Frames(1);
    EXPECT_EQ(Picked(), 0);
    EXPECT_EQ(Stored(), "<none>");
}

TEST_F(GraphicsSettingsTest, EachButtonStoresItsSettingAndShowsItPicked) {
    OpenPanel();
    Frames(1);
    const char* stored[] = {"auto", "low", "medium", "high"};
    // Auto comes last because it is already shown as picked at the start; by then pressing it has
    // to move the mark away from medium.
    for (int i : {3, 1, 2, 0}) {
        buttons_[i]->OnClick().Invoke();
        EXPECT_EQ(Stored(), stored[i]);
        EXPECT_EQ(Picked(), i);
    }
    // The stored "auto" reads back as no fixed quality, the same as an unknown text.
    EXPECT_EQ(game::GraphicsSettings::Setting(engine_), std::nullopt);
}

// Index 2 is medium. The unknown text is only read back through Setting(); the open panel is not
// checked again.
TEST_F(GraphicsSettingsTest, TheStoredSettingIsShownAndAnUnknownOneReadsAsAuto) {
    store_->SetString(engine::GraphicsSetting::kKey, "medium");
    OpenPanel();
    Frames(1);
    EXPECT_EQ(Picked(), 2);
    EXPECT_EQ(game::GraphicsSettings::Setting(engine_), GraphicsQuality::Medium);
    store_->SetString(engine::GraphicsSetting::kKey, "ultra");
    EXPECT_EQ(game::GraphicsSettings::Setting(engine_), std::nullopt);
}

}  // namespace
