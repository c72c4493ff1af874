#pragma once
// The toy-train level's heads-up display: the play clock (real time with the
// paused time taken out, stopped once the level is complete or crashed), the
// trains count "n/N", the level number (shown 1 s after the start), the pause
// button and the back key with the pause panel, the boost button (1.5× while
// held) and the hint pictures of mini-levels 1 and 3. Holds the result panels
// that the level controller opens.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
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
    /// The hint pictures of mini-level `level` (level 1: Help1, Help2, HelpArrow,
    /// Help4, HelpArrow1; level 3: Help3, HelpArrow; others none).
    std::vector<engine::GameObject*> HintPictures(int level) const;
    void ShowHints(int level, bool show) const;

    /// Clock text of `seconds`: "MM:SS" (minutes 0–59; hours are not shown).
    static std::string ClockText(float seconds);

    void Awake() override;
    void Update() override;

private:
    void PauseGame();
    /// Neither complete nor crashed.
    bool Running() const;
    int CurrentLevel() const;
    float RealTime() const;
};

}  // namespace game
