#pragma once
// Every key the game keeps in the save store, in one table: the key's text, the
// kind of its value, the first value the game writes when it finds the key
// missing (when it has one), the values the game keeps in it, and how a value
// played in a run that could not read the save at its start joins the value the
// save turns out to hold (see SaveData). Game code names stored keys only through
// this table and reaches the store only through SaveData.
//
// A key without a first value reads 0 or "" until its first write. Keys are
// never deleted. The engine keeps two keys of its own beside these: the graphics
// quality the renderer settled on ("GraphicsQuality", platform/app/QualityChooser.h)
// and the player's graphics setting ("GraphicsSetting", platform/render/GraphicsQuality.h,
// which the game reads and writes through SaveData).
//
// A new key: one line here (and in All()), then SaveData reads and writes it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

/// How the value a run wrote while the save could not be read joins the value
/// the save holds once it has been read.
enum class SaveMerge {
    Add,     ///< balances and counters: what the run added or took (from its first value) goes onto the stored value
    Max,     ///< progress and once-only flags: the larger value
    Min,     ///< best times: the smaller value
    Union,   ///< the locomotive record: a locomotive owned in either is owned
    Latest,  ///< settings and the latest result: the run's value
    Stored,  ///< the daily reward's calendar: the stored value
};

/// A stored 32-bit integer.
struct IntKey {
    const char* name;
    std::optional<std::int32_t> first;  ///< written when the owner finds the key missing; none: reads 0 until written
    std::int32_t min;                   ///< the values the game writes: min … max
    std::int32_t max;
    SaveMerge merge;
};

/// A stored text.
struct TextKey {
    const char* name;
    std::optional<std::string_view> first;  ///< none: written first with a value of the moment (or never)
    SaveMerge merge;
};

class SaveKeys {
public:
    SaveKeys() = delete;

    static constexpr std::int32_t kNoLimit = 2147483647;
    static constexpr int kLocomotives = 9;
    static constexpr int kMiniLevels = 5;
    static constexpr int kDrivingLevels = 11;

    // ---- coins and locomotives ----
    /// The coin balance; 1000 on a first run.
    static constexpr IntKey TotalCoins{"TotalCoins", 1000, 0, kNoLimit, SaveMerge::Add};
    /// Written once, with the first balance; nobody reads it.
    static constexpr IntKey Train1{"Train1", 1, 1, 1, SaveMerge::Max};
    /// The ownership record of the nine locomotives ("1" owned, "0" not, joined by "#").
    static constexpr TextKey TRAINS{"TRAINS", "1#0#0#0#0#0#0#0#0", SaveMerge::Union};
    /// The bar count after the latest bar prize.
    static constexpr IntKey TotalBar{"TotalBar", std::nullopt, 0, kNoLimit, SaveMerge::Add};

    // ---- driving levels ----
    /// Levels 1 up to this number may be played.
    static constexpr IntKey UnloackedLevelsCount{"UnloackedLevelsCount", 1, 1, 11, SaveMerge::Max};

    /// The best stars (1 … 3) of a completion of driving level n (1 … 11).
    static constexpr IntKey DrivingStarsOf[kDrivingLevels] = {
        {"DrivingStars1", std::nullopt, 1, 3, SaveMerge::Max},  {"DrivingStars2", std::nullopt, 1, 3, SaveMerge::Max},
        {"DrivingStars3", std::nullopt, 1, 3, SaveMerge::Max},  {"DrivingStars4", std::nullopt, 1, 3, SaveMerge::Max},
        {"DrivingStars5", std::nullopt, 1, 3, SaveMerge::Max},  {"DrivingStars6", std::nullopt, 1, 3, SaveMerge::Max},
        {"DrivingStars7", std::nullopt, 1, 3, SaveMerge::Max},  {"DrivingStars8", std::nullopt, 1, 3, SaveMerge::Max},
        {"DrivingStars9", std::nullopt, 1, 3, SaveMerge::Max},  {"DrivingStars10", std::nullopt, 1, 3, SaveMerge::Max},
        {"DrivingStars11", std::nullopt, 1, 3, SaveMerge::Max},
    };
    /// The shortest completion of driving level n, in milliseconds of game time.
    static constexpr IntKey DrivingBestTimeOf[kDrivingLevels] = {
        {"DrivingBestTime1", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime2", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime3", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime4", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime5", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime6", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime7", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime8", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime9", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime10", std::nullopt, 1, kNoLimit, SaveMerge::Min},
        {"DrivingBestTime11", std::nullopt, 1, kNoLimit, SaveMerge::Min},
    };
    /// The recording of the best run of driving level n (the player's inputs and
    /// the train's way, level/RunRecording.h), the ghost's run.
    static constexpr TextKey DrivingBestRunOf[kDrivingLevels] = {
        {"DrivingBestRun1", std::nullopt, SaveMerge::Latest},  {"DrivingBestRun2", std::nullopt, SaveMerge::Latest},
        {"DrivingBestRun3", std::nullopt, SaveMerge::Latest},  {"DrivingBestRun4", std::nullopt, SaveMerge::Latest},
        {"DrivingBestRun5", std::nullopt, SaveMerge::Latest},  {"DrivingBestRun6", std::nullopt, SaveMerge::Latest},
        {"DrivingBestRun7", std::nullopt, SaveMerge::Latest},  {"DrivingBestRun8", std::nullopt, SaveMerge::Latest},
        {"DrivingBestRun9", std::nullopt, SaveMerge::Latest},  {"DrivingBestRun10", std::nullopt, SaveMerge::Latest},
        {"DrivingBestRun11", std::nullopt, SaveMerge::Latest},
    };

    // ---- garage ----
    static constexpr IntKey RateDone{"RateDone", 0, 0, 1, SaveMerge::Max};
    static constexpr IntKey ShareDone{"ShareDone", 0, 0, 1, SaveMerge::Max};
    /// Garage visits; +1 at each (so the first visit leaves 2).
    static constexpr IntKey PageCount{"PageCount", 1, 1, kNoLimit, SaveMerge::Add};
    /// Rewarded videos still to watch before locomotive i (0 … 8) unlocks.
    static constexpr IntKey TrainVideoCounts[kLocomotives] = {
        {"Train1_video_count", 0, 0, 18, SaveMerge::Add},  {"Train2_video_count", 3, 0, 18, SaveMerge::Add},
        {"Train3_video_count", 5, 0, 18, SaveMerge::Add},  {"Train4_video_count", 7, 0, 18, SaveMerge::Add},
        {"Train5_video_count", 9, 0, 18, SaveMerge::Add},  {"Train6_video_count", 11, 0, 18, SaveMerge::Add},
        {"Train7_video_count", 13, 0, 18, SaveMerge::Add}, {"Train8_video_count", 15, 0, 18, SaveMerge::Add},
        {"Train9_video_count", 18, 0, 18, SaveMerge::Add},
    };
    /// The channel reward was taken.
    static constexpr IntKey isSubscribed{"isSubscribed", std::nullopt, 0, 1, SaveMerge::Max};
    /// The menu's request to show the next locomotive: 1 asked, 2 done by the garage.
    static constexpr IntKey FbTrainShareBtn{"FbTrainShareBtn", std::nullopt, 0, 2, SaveMerge::Latest};

    // ---- daily reward ----
    /// Start of the current reward day (local date and time, written with the moment's value).
    static constexpr TextKey PlayDate{"PlayDate", std::nullopt, SaveMerge::Stored};
    static constexpr IntKey RewardDay{"RewardDay", 1, 1, kNoLimit, SaveMerge::Stored};
    static constexpr IntKey RewardCount{"RewardCount", 0, 0, kNoLimit, SaveMerge::Stored};
    /// "yes" once the day's prize was claimed.
    static constexpr TextKey ClaimDone{"ClaimDone", "no", SaveMerge::Stored};
    static constexpr TextKey SpinDone{"SpinDone", "no", SaveMerge::Stored};

    // ---- install counter ----
    /// The one-time install ping was sent.
    static constexpr IntKey UniqueUser{"UniqueUser", std::nullopt, 1, 1, SaveMerge::Max};

    // ---- toy-train mini-game ----
    /// The mini-level that "Next" loads.
    static constexpr IntKey minigame{"minigame", std::nullopt, 1, kMiniLevels, SaveMerge::Latest};
    static constexpr IntKey TotalOpen{"TotalOpen", std::nullopt, 0, kMiniLevels, SaveMerge::Max};
    static constexpr IntKey LevelsUnlocked{"LevelsUnlocked", std::nullopt, 0, kMiniLevels + 1, SaveMerge::Max};
    /// The best stars of a completion of mini-level n (1 … 5).
    static constexpr IntKey LevelStarsOf[kMiniLevels] = {
        {"LevelStars1", std::nullopt, 1, 3, SaveMerge::Max}, {"LevelStars2", std::nullopt, 1, 3, SaveMerge::Max},
        {"LevelStars3", std::nullopt, 1, 3, SaveMerge::Max}, {"LevelStars4", std::nullopt, 1, 3, SaveMerge::Max},
        {"LevelStars5", std::nullopt, 1, 3, SaveMerge::Max},
    };
    static constexpr IntKey TotalScore{"TotalScore", std::nullopt, 0, kNoLimit, SaveMerge::Add};
    static constexpr IntKey minigameCount{"minigameCount", std::nullopt, 0, kNoLimit, SaveMerge::Add};
    static constexpr IntKey BOOST_USED{"BOOST_USED", std::nullopt, 0, kNoLimit, SaveMerge::Add};
    static constexpr IntKey Total_Train_Passed{"Total_Train_Passed", 1, 0, kNoLimit, SaveMerge::Add};
    static constexpr IntKey CRASH_LEVEL20{"CRASH_LEVEL20", 0, 0, kNoLimit, SaveMerge::Add};
    static constexpr IntKey RATE_ME{"RATE_ME", 0, 0, 0, SaveMerge::Max};
    /// Achievement flags: the fifth failure of a run, boost presses, mini-level 20's failures, trains home.
    static constexpr IntKey ACHV_2{"ACHV_2", std::nullopt, 0, 1, SaveMerge::Max};
    static constexpr IntKey ACHV_3{"ACHV_3", std::nullopt, 0, 1, SaveMerge::Max};
    static constexpr IntKey ACHV_8{"ACHV_8", std::nullopt, 0, 1, SaveMerge::Max};
    static constexpr IntKey ACHV_10{"ACHV_10", std::nullopt, 0, 1, SaveMerge::Max};

    // ---- settings ----
    /// Volumes in percent; a missing key is full volume.
    static constexpr IntKey MusicVolume{"MusicVolume", std::nullopt, 0, 100, SaveMerge::Latest};
    static constexpr IntKey SfxVolume{"SfxVolume", std::nullopt, 0, 100, SaveMerge::Latest};
    /// 1: the ghost of the best run is not shown in the driving levels (absent: shown).
    static constexpr IntKey GhostHidden{"GhostHidden", std::nullopt, 0, 1, SaveMerge::Latest};

    /// The video-count key of locomotive `locomotiveIndex` (0 … 8); null (logged) for another index.
    static const IntKey* TrainVideoCount(int locomotiveIndex);
    /// The stars key of mini-level `level` (1 … 5); null (logged) for another level.
    static const IntKey* LevelStars(int level);
    /// The best-stars, best-time and best-run keys of driving level `level` (1 … 11);
    /// null (logged) for another level.
    static const IntKey* DrivingStars(int level);
    static const IntKey* DrivingBestTime(int level);
    static const TextKey* DrivingBestRun(int level);

    /// Every integer key and every text key of the table.
    static const std::vector<const IntKey*>& AllInts();
    static const std::vector<const TextKey*>& AllTexts();
    /// The key named `name`, or null when the table has none of that kind.
    static const IntKey* FindInt(std::string_view name);
    static const TextKey* FindText(std::string_view name);
};

}  // namespace game
