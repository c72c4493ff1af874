#pragma once
// The toy-train level's controller: counts the trains released and arrived,
// completes the level once every train has reached the finish (counters, the
// level's analytics event, the complete panel, its jingle, an ad 3 s later) and
// fails it at the first handled crash (the fail panel 3 s later, an ad 1 s after
// that), keeping the stored counters and achievements of the mini-game. Once
// the level is over (failed or complete) it counts and pays nothing more, no
// more trains come, and a crashed board stays still until the next level.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class LevelManagerPaperTrain : public engine::Component {
public:
    /// Game seconds from the completion to its ad.
    static constexpr double kCompleteAdDelay = 3.0;
    /// Game seconds from a crash to the fail panel, and from the panel to its ad.
    static constexpr double kFailPanelDelay = 3.0;
    static constexpr double kFailAdDelay = 1.0;
    /// The mini-level whose failures have a counter and an achievement of their own.
    static constexpr int kCountedLevel = 20;

    /// The level's controller; set when it is created.
    static engine::Ref<LevelManagerPaperTrain> instance;
    /// Mini-levels failed since the program started.
    static int crashCount;

    /// Trains this level releases, and that must reach the finish (scene data).
    int total_train = 1;
    /// Release attempts so far, over all spawn points, refused ones included.
    int train_count = 0;
    /// Trains whose last car has reached the finish.
    int Train_reached_count = 0;
    /// Number of this mini-level (scene data).
    int current_level = 1;

    /// After each arrival: completes the level once every train has arrived.
    void CheckForLC();
    /// At a handled crash: fails the level, once.
    void CheckForLF();
    /// Raises the stored count of finished mini-levels ("minigameCount").
    void CheckForMiniGameCount();
    /// Shows a full-screen ad when one is ready.
    void ShowAd();
    /// The second half of the failure, 3 s after CheckForLF.
    void Delay();
    /// Doubles the global time scale.
    void ChangeSpeed();

    bool IsOver() const { return _isminigameover; }

    /// CheckForLC, CheckForLF, ShowAd, Delay, ChangeSpeed.
    const engine::OperationTable* Operations() const override;

    void Awake() override;

private:
    void HideHints();

    bool _isminigameover = false;
};

}  // namespace game
