#pragma once
// A player for tests and demonstrations: it taps the board's switches and
// signals with a finger (touches injected at the object's place on screen, so
// they go through the same tap path as a person's) and brings every train home.
//
// Switches: each is set once, before the first train comes, to the route that
// leads to a finish; signals show red exactly while the board's judge
// (BoardJudge) wants them red. When the first-signal hint or the first
// mini-level's tutorial asks for a tap, it makes that tap first.
//
// Runs while enabled; `--autopilot` and the script command `autopilot on|off`
// switch it (the choice holds for the mini-levels that follow).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "minigame/BoardJudge.h"
#include "minigame/MiniLevelData.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class InGameManager;
class MiniTutorial;
class SignalHelpManager;
class SignalManagerPaperTrain;
class SwithchManager;

class MiniAutopilot : public engine::Component {
public:
    /// Wanted for the mini-levels that start from now on (and the one running).
    static bool requested;
    /// Finger id of its taps (scripts use 10 and up, the mouse 0, the driving autopilot 41 and 42).
    static constexpr int kFinger = 43;
    /// Frames between two taps on the same object.
    static constexpr int kTapCooldown = 8;

    /// The level's screen (its pause and end), its first-signal hint and its
    /// tutorial (none on levels without them); set by the scene builder.
    engine::Ref<InGameManager> hud;
    engine::Ref<SignalHelpManager> hint;
    engine::Ref<MiniTutorial> tutorial;

    /// The level it plays; set by the scene builder.
    void SetLevel(const MiniLevelData& level, std::vector<SwithchManager*> switches,
                  std::vector<SignalManagerPaperTrain*> signals);

    /// Switches the running mini-level's autopilot (if any) and remembers the choice.
    static void Switch(engine::Engine& engine, bool on);

    /// The route (1 or 2) it sets switch `index` to.
    int WantedRoute(size_t index) const { return judge_.WantedRoute(index); }

    void Update() override;

private:
    /// Taps `object` at its point `at` (own space) unless its cooldown runs; true when it tapped.
    bool TapWithCooldown(engine::GameObject& object, const engine::Vec3& at, int& cooldown);
    void Tap(engine::GameObject& object, const engine::Vec3& at);

    BoardJudge judge_;
    std::vector<int> switchCooldown_;
    std::vector<int> signalCooldown_;
    int hintCooldown_ = 0;
};

}  // namespace game
