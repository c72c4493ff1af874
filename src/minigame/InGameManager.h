#pragma once
// The toy-train level's heads-up display: the play clock (real time with the
// paused time taken out, stopped once the level is complete or crashed), the
// trains count "n/N", the level number (shown 1 s after the start), the pause
// button and the back key with the pause panel, the boost button (1.5× while
// held) and the hint pictures of mini-levels 1 and 3. Holds the result panels
// that the level controller opens.
//
// It alone sets the board's time scale, from the board's state (ApplyTimeScale):
// 0 while paused, 1 once the level is over, the hint's scale while a hint waits
// for its tap, 1.5 while BOOST is held, else 1. So letting BOOST go under the
// pause card keeps the board still, and a crash ends a hint's slow motion. A
// waiting hint's time counts as paused time: reading it costs no stars.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class InGameManager : public engine::Component {
public:
    /// Time scale while the boost button is held.
    static constexpr double kBoostScale = 1.5;
    /// Game seconds from the start to the level number.
    static constexpr double kLevelNumberDelay = 1.0;

    static engine::Ref<InGameManager> instance;
    /// The game is paused (process-wide).
    static bool isGamePaused;

    /// Clears the pause, puts the time scale back to 1 and loads `sceneName`
    /// directly: every way out of a mini-level goes through here.
    static void LeaveLevel(engine::Engine& engine, const std::string& sceneName);
    /// Sets the board's time scale from its state: through the level's HUD, or
    /// by the same rule without a HUD (no boost).
    static void UpdateTimeScale(engine::Engine& engine);

    engine::Ref<engine::GameObject> Pause;
    engine::Ref<engine::GameObject> LevelComplete;
    engine::Ref<engine::GameObject> LevelFail;

    /// Play time so far, seconds, pauses excluded.
    float timecount = 0.0f;
    /// Real time at the start, seconds.
    float Starttime = 0.0f;
    /// Real time at the current pause minus the pause time counted before it.
    float PauseedTime = 0.0f;
    /// Real seconds spent paused.
    float PauseTimeCount = 0.0f;
    /// Set by the level controller once every train has arrived.
    bool isLevelComplete = false;

    engine::Ref<engine::Text> TimerTxt;
    engine::Ref<engine::Text> TrainsTxt;
    engine::Ref<engine::Text> LevelCounterTxt;

    /// The cross-promotion link of the remote configuration ("" when it has
    /// none), read at the tap; set by the scene builder.
    std::function<std::string()> crossPromoLink;

    engine::Ref<engine::GameObject> Help1;
    engine::Ref<engine::GameObject> Help2;
    engine::Ref<engine::GameObject> Help3;
    engine::Ref<engine::GameObject> HelpArrow;
    engine::Ref<engine::GameObject> Help4;
    engine::Ref<engine::GameObject> HelpArrow1;

    /// "Pause", "BoostPressed", "BoostReleased"; other names do nothing.
    void OnButtonClick(const std::string& BtnName);
    /// Shows "Level - N" in LevelCounterTxt.
    void DisplayLevelNumber();
    /// Takes the pause panel away and runs the board again (the pause panel's "Resume").
    void ResumeGame();
    /// The configuration has a cross-promotion to open ("MORE GAMES" is shown only then).
    bool HasCrossPromotion() const;
    /// "MORE GAMES" on any panel: opens the cross-promotion link in the browser.
    void OpenCrossPromotion();
    /// Sets the board's time scale from its state (see the top of this file).
    void ApplyTimeScale();
    /// Neither complete nor failed (the level controller's verdict) nor crashed.
    bool Running() const;
    /// BOOST is held down.
    bool BoostHeld() const { return boostHeld_; }
    /// The hint pictures of mini-level `level` (level 1: Help1, Help2, HelpArrow,
    /// Help4, HelpArrow1; level 3: Help3, HelpArrow; others none).
    std::vector<engine::GameObject*> HintPictures(int level) const;
    void ShowHints(int level, bool show) const;

    /// Clock text of `seconds`: "MM:SS" (minutes 0–59; hours are not shown).
    static std::string ClockText(float seconds);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PauseGame();
    /// The back key once the level is over: the shown result panel's HOME.
    void BackOnResultPanel();
    int CurrentLevel() const;
    float RealTime() const;
    /// The time scale while a hint waits for its tap, or a negative value when none waits.
    static double HintScale();
    static double BoardTimeScale(bool running, bool boost);

    bool boostHeld_ = false;
    /// The hint pictures that were up when the pause card came.
    std::vector<engine::Ref<engine::GameObject>> hiddenByPause_;
};

}  // namespace game
