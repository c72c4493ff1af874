#pragma once
// The completed run's result: when the level completes it gathers what the
// player did (the run's record, the time left, where the front stands against
// the stop board), scores it (DrivingStars), keeps it in the player's records
// where it beats them (with the run's recording as the ghost's run when it is
// the fastest), and shows it on the level-complete card: the stars, one line for
// each thing scored with a mark for done or not, and what the run bettered
// ("New best: 3 stars, 01:12.4") or the record it did not ("Best: …").
// The card's coins, reward and distance stay the level manager's.
//
// Called once by the level manager's completion, inside its commit; a replay
// of a recorded run shows its card but keeps no record.

#include <array>
#include <cstdint>
#include <string>

#include "level/DrivingStars.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelManager;
class RunRecorder;
class StationStop;

class LevelResult : public engine::Component {
public:
    /// Lines the card has room for: the three star lines, the three rules and a bonus.
    static constexpr size_t kLines = 7;

    // ---- scene data ----
    /// The level (1 … 11) and its thresholds.
    int level = 0;
    StarRules rules;
    engine::Ref<StationStop> stop;
    engine::Ref<RunRecorder> recorder;
    engine::Ref<LevelManager> manager;
    /// The ghost's model, left out of the world's hash of the run (optional).
    engine::Ref<engine::GameObject> ghost;

    // ---- the card ----
    std::array<engine::Image*, 3> stars{};
    /// Each line: its row (shown or hidden), the round mark's face and sign, the text.
    struct Line {
        engine::GameObject* row = nullptr;
        engine::Image* mark = nullptr;
        engine::Image* sign = nullptr;
        engine::Text* text = nullptr;
    };
    std::array<Line, kLines> lines{};
    engine::Text* newBest = nullptr;
    /// The marks' pictures: done, not done.
    engine::SpritePtr tick;
    engine::SpritePtr cross;
    engine::Vec4 starEarned{1.0f, 0.78f, 0.16f, 1.0f};
    engine::Vec4 starMissed{0.78f, 0.80f, 0.84f, 1.0f};
    engine::Vec4 done{0.18f, 0.64f, 0.32f, 1.0f};
    engine::Vec4 notDone{0.86f, 0.24f, 0.20f, 1.0f};
    /// A star line done on a run that was not clean: it earned no star, and says so.
    engine::Vec4 doneUncounted{0.93f, 0.62f, 0.16f, 1.0f};

    /// The level has completed: scores, records and shows the run.
    void OnLevelComplete();

    /// The score shown last (after OnLevelComplete).
    const RunScore& Score() const { return score_; }

private:
    RunFacts Gather() const;
    void Show(const RunScore& score, const std::string& bestLine);

    RunScore score_;
};

}  // namespace game
