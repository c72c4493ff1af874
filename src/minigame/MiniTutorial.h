#pragma once
// The first mini-level teaches the board and cannot be lost. Whenever a train
// comes near a place where it needs the player's tap, the board stands still
// (the clock too) and a hand points at the thing to tap, with a note that says
// what to do, until that tap is made:
//   - a switch set towards a buffer stop, with an engine nearer its points than kSwitchReach;
//   - a green signal that should be red (a crossing train is near), with an
//     engine nearer it than kSignalReach and not yet through it;
//   - a red signal that can go green (the crossing is clear) with a train waiting at it.
// What the player did before counts: a switch set right, or a signal turned red
// in time, never brings its hint. Taps on anything else while a hint waits do
// what they always do; the hint changes when another tap becomes the one needed.
//
// The hands are UI elements that follow their object on the screen (the switch
// hand HelpArrow1 with the note Help2, the signal hand HelpArrow with Help1); the
// level's other picture, Help4, is left alone.

#include <vector>

#include "minigame/BoardJudge.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class FollowWorldPoint;
class GameObject;
}  // namespace engine

namespace game {

class InGameManager;

class MiniTutorial : public engine::Component {
public:
    /// An engine this near the points of a switch set the wrong way brings its hint, units.
    static constexpr float kSwitchReach = 6.0f;
    /// An engine this near a signal that should be red brings its hint, units.
    static constexpr float kSignalReach = 3.5f;

    enum class Ask { None, Switch, SignalRed, SignalGreen };

    /// The level's tutorial; set when it is created.
    static engine::Ref<MiniTutorial> instance;

    /// Scene data: the level's screen, the hands and the notes (each a panel
    /// whose text, on it or a child, gets the hint's words).
    engine::Ref<InGameManager> hud;
    engine::Ref<engine::FollowWorldPoint> switchHand;
    engine::Ref<engine::GameObject> switchNote;
    engine::Ref<engine::FollowWorldPoint> signalHand;
    engine::Ref<engine::GameObject> signalNote;

    /// The level it teaches; set by the scene builder.
    void SetLevel(const MiniLevelData& level, std::vector<SwithchManager*> switches,
                  std::vector<SignalManagerPaperTrain*> signals);

    /// A hint is up and the board waits for its tap.
    bool Waiting() const { return ask_ != Ask::None; }
    Ask Asked() const { return ask_; }
    /// The object the hint up asks to tap (null while none is up).
    engine::GameObject* Hinted() const;

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void Update() override;

private:
    /// The tap the board needs now, and the index of its switch or signal.
    Ask Needed(size_t& index) const;
    bool StillNeeded() const;
    void Show(Ask ask, size_t index);

    BoardJudge judge_;
    Ask ask_ = Ask::None;
    size_t index_ = 0;
};

}  // namespace game
