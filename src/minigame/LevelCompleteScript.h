#pragma once
// The toy-train level's complete panel. When it first shows: normal speed
// again, progress ("LevelsUnlocked"), stars from the play time against the
// level's three-star time (shown; "LevelStars" + level keeps the best), the time and
// trains read-outs, and the bonus (100 + 10 per arrived train) added to the
// score and paid into the wallet (stored at once). "Next" loads the following
// mini-level (1 after 5), "Home" the garage (its button reads GARAGE), "MgBtn"
// the cross-promotion when there is one; others do nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelCompleteScript : public engine::Component {
public:
    /// Number of mini-levels.
    static constexpr int kMiniLevels = 5;
    static constexpr int kPointsPerTrain = 10;
    /// Seconds past the three-star time that still give two stars.
    static constexpr float kTwoStarMargin = 5.0f;

    engine::Ref<engine::GameObject> Star1;
    engine::Ref<engine::GameObject> Star2;
    engine::Ref<engine::GameObject> Star3;
    engine::Ref<engine::Text> TimerTxt;
    engine::Ref<engine::Text> TrainsTxt;
    engine::Ref<engine::Text> LevelBonusTxt;
    /// Three-star time of each mini-level, seconds; entry N − 1 is mini-level N (scene data).
    std::vector<float> LevelTime;
    /// Fixed part of the completion bonus.
    std::int32_t LevelBonus = 100;

    /// Stars for play time `t` against three-star time `T`: 3 under T, 2 under T + 5, else 1.
    static int Stars(float t, float T);
    /// The scene of stored mini-level `stored`; a value outside 1 … 5 (a damaged
    /// store) gives the first mini-level.
    static std::string MiniLevelScene(std::int32_t stored);

    void OnButtonClick(const std::string& BtnName);
    /// Shows a full-screen ad when one is ready (offered to the scene).
    void ShowAd();

    void OnEnable() override;

private:
    void ShowPanel();
    /// The mini-level that follows the current one (1 after the last).
    int FollowingLevel() const;

    bool shown_ = false;
};

}  // namespace game
