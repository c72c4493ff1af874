#pragma once
// The title screen's pop-ups, each a card over the screen, inactive at start
// unless said otherwise. Their buttons pass their names to the menu's one
// handler (MenuManager::OnClick).

#include <array>
#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Scrollbar;
class Text;
}  // namespace engine

namespace game {

class DailyRewardManager;
using MenuClick = std::function<void(const std::string&)>;

struct SettingsPanel {
    engine::GameObject* panel = nullptr;  ///< "Settings"
    engine::Scrollbar* music = nullptr;   ///< "MusicVolume"
    engine::Scrollbar* sfx = nullptr;     ///< "SfxVolume"
    engine::Text* musicPercent = nullptr;  ///< "MusicVolumePercent", the music slider's read-out
    engine::Text* sfxPercent = nullptr;    ///< "SfxVolumePercent"
    /// "GraphicsAuto", "GraphicsLow", "GraphicsMedium", "GraphicsHigh".
    std::array<engine::Button*, 4> graphics{};
    /// "GhostOn", "GhostOff": the ghost of the best run in the driving levels.
    std::array<engine::Button*, 2> ghost{};
};

/// "Settings": the music and sound-effect volume sliders, the graphics setting,
/// the ghost setting, the controls of a driving level, and "CloseSettings".
SettingsPanel BuildSettingsPanel(engine::Scene& scene, engine::GameObject* canvas, const MenuClick& onClick);

/// "DailyReward": the fourteen day buttons "RewardDay1" … "RewardDay14" with
/// their prizes and stamps, "ClaimBtn" and "CloseReward". Active at start (the
/// menu closes it when there is nothing to claim).
DailyRewardManager& BuildDailyRewardPanel(engine::Scene& scene, engine::GameObject* canvas, const MenuClick& onClick);

/// "QuitPopUp": "Quit the game?" with "QuitYes" and "QuitNo".
engine::GameObject* BuildQuitPopUp(engine::Scene& scene, engine::GameObject* canvas, const MenuClick& onClick);

struct CrossPromoPanel {
    engine::GameObject* panel = nullptr;  ///< "CrossPromo"
    engine::Image* picture = nullptr;     ///< "crossImageSprite", on the "ClickPromo" button
};

/// "CrossPromo": the cross-promotion pop-up ("ClickPromo" on its picture, "ClosePromo").
CrossPromoPanel BuildCrossPromo(engine::Scene& scene, engine::GameObject* canvas, const MenuClick& onClick);

/// "LoadingPopUp": a small notice at the top of the screen while the remote
/// configuration loads; it takes no touches. Active at start.
engine::GameObject* BuildConfigLoadingNotice(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace game
