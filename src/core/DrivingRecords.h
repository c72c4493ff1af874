#pragma once
// The player's records of the driving levels, kept in the save: for each level
// the best stars of any completion, the shortest completion and the recording of
// that fastest run (the ghost's), and the stars of all levels together; and
// whether the ghost of that run is shown.
//
// A completion is recorded in one commit: the stars where they beat the stored
// ones, the time and the recording where the time beats the stored one; a worse
// run changes nothing. Times are milliseconds of game time from the level's start.

#include <cstdint>
#include <string>

namespace game {

class SaveData;

/// One level's record, or one run's result.
struct DrivingResult {
    std::int32_t stars = 0;         ///< 1 … 3; 0: never completed
    std::int32_t milliseconds = 0;  ///< 0: never completed

    bool Completed() const { return stars > 0; }
};

class DrivingRecords {
public:
    DrivingRecords() = delete;

    /// What `result` improved on the record it was compared with.
    struct Improvement {
        bool stars = false;
        bool time = false;
        bool Any() const { return stars || time; }
    };

    /// The stored record of driving level `level` (1 … 11); nothing for another level.
    static DrivingResult Best(const SaveData& save, int level);
    /// The best stars of every driving level added up.
    static std::int32_t TotalStars(const SaveData& save);
    /// The stored recording of the level's fastest run ("" when there is none).
    static std::string BestRun(const SaveData& save, int level);

    /// What `result` would improve on `best`: more stars; a shorter time (or the first).
    static Improvement Compare(const DrivingResult& result, const DrivingResult& best);

    /// The player's setting for the ghost of the best run: shown unless switched off.
    static bool GhostShown(const SaveData& save);
    static void SetGhostShown(SaveData& save, bool shown);

    /// Keeps the completion `result` of `level` where it improves the record, with
    /// `recording` as the fastest run when its time does, all in one commit;
    /// returns what it improved. Stars are kept within 1 … 3.
    static Improvement Record(SaveData& save, int level, DrivingResult result, const std::string& recording);
};

/// A run's time for the card and level selection: "01:12.4" (minutes, seconds and tenths, truncated).
std::string FormatRunTime(std::int32_t milliseconds);

/// Seconds of game time as whole milliseconds (rounded, at least 0, at most the 32-bit limit).
std::int32_t RunMilliseconds(double seconds);

}  // namespace game
