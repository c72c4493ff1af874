#pragma once
// The names of the stored keys and the shared globals that carry choices from
// scene to scene. GameEnums has no instances. The key-name fields are the
// game's names for its keys, aliases of the key table (SaveKeys), through which
// the game itself names every key it stores; the shared globals
// are process-wide values that scenes read and write directly, with no
// notification of a change. They take their initial values when the program
// starts and are never saved.

#include <cstdint>
#include <string>

#include "core/SaveKeys.h"

namespace game {

class GameEnums {
public:
    GameEnums() = delete;

    // ---- key names of the key–value store (their texts live in the key table) ----
    static constexpr const char* TotalCoins = SaveKeys::TotalCoins.name;
    static constexpr const char* Train1 = SaveKeys::Train1.name;
    static constexpr const char* sTotalUnlockedLevels = SaveKeys::UnloackedLevelsCount.name;
    static constexpr const char* TotalBar = SaveKeys::TotalBar.name;
    static constexpr const char* RewardCount = SaveKeys::RewardCount.name;
    static constexpr const char* RewardDay = SaveKeys::RewardDay.name;
    static constexpr const char* ClaimDone = SaveKeys::ClaimDone.name;
    static constexpr const char* SpinDone = SaveKeys::SpinDone.name;
    static constexpr const char* Train1_video_count = SaveKeys::TrainVideoCounts[0].name;
    static constexpr const char* Train2_video_count = SaveKeys::TrainVideoCounts[1].name;
    static constexpr const char* Train3_video_count = SaveKeys::TrainVideoCounts[2].name;
    static constexpr const char* Train4_video_count = SaveKeys::TrainVideoCounts[3].name;
    static constexpr const char* Train5_video_count = SaveKeys::TrainVideoCounts[4].name;
    static constexpr const char* Train6_video_count = SaveKeys::TrainVideoCounts[5].name;
    static constexpr const char* Train7_video_count = SaveKeys::TrainVideoCounts[6].name;
    static constexpr const char* Train8_video_count = SaveKeys::TrainVideoCounts[7].name;
    static constexpr const char* Train9_video_count = SaveKeys::TrainVideoCounts[8].name;
    static constexpr const char* isSubscribed = SaveKeys::isSubscribed.name;
    static constexpr const char* minigameCount = SaveKeys::minigameCount.name;

    // ---- shared globals ----
    /// Name of the scene that the loading screen loads next. Initially "Menu".
    static std::string sSceneToBeLoaded;
    /// Number of the driving level being played, 1 … iTotalLevels. Initially 1.
    static std::int32_t iCurrentLevel;
    /// Number of driving levels: 11 (constant in use).
    static std::int32_t iTotalLevels;
    /// Number of locomotives in the garage: 9 (constant in use).
    static std::int32_t iTotalTrainsAvalaiable;
    /// Index (0 … 8) of the chosen locomotive. Initially 0.
    static std::int32_t i_CurrentTrainSelected;

    /// Puts every shared global back to its initial value, as at program start
    /// (for tests; the game itself never calls it).
    static void ResetGlobals();
};

}  // namespace game
