/*
 * Reads and writes per-level bests through the keys SaveKeys gives for a level number; a null key
 * means the level has no record. Record clamps the run's stars, compares it with what Best reads
 * back and stores just what improved, while Compare touches no save. The last two functions turn
 * seconds into milliseconds and milliseconds into display text.
 */
#include "core/DrivingRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/SaveData.h"
#include "core/SaveKeys.h"

namespace game {

DrivingResult DrivingRecords::Best(const SaveData& save, int level) {
    const IntKey* stars = SaveKeys::DrivingStars(level);
    const IntKey* time = SaveKeys::DrivingBestTime(level);
    if (stars == nullptr || time == nullptr) return {};
    // Out-of-range stored values are tamed on reading: 7 stars count as 3, and a negative time
    // becomes 0, which Compare takes as no time yet.
    return {std::clamp(save.Get(*stars), 0, 3), std::max(0, save.Get(*time))};
}

std::int32_t DrivingRecords::TotalStars(const SaveData& save) {
    std::int32_t total = 0;
    for (int level = 1; level <= SaveKeys::kDrivingLevels; ++level) total += Best(save, level).stars;
    return total;
}

std::string DrivingRecords::BestRun(const SaveData& save, int level) {
    const TextKey* run = SaveKeys::DrivingBestRun(level);
    return run != nullptr ? save.Get(*run) : std::string();
}

bool DrivingRecords::GhostShown(const SaveData& save) { return save.Get(SaveKeys::GhostHidden) != 1; }

void DrivingRecords::SetGhostShown(SaveData& save, bool shown) { save.Set(SaveKeys::GhostHidden, shown ? 0 : 1); }

DrivingRecords::Improvement DrivingRecords::Compare(const DrivingResult& result, const DrivingResult& best) {
    Improvement better;
    if (!result.Completed()) return better;
    better.stars = result.stars > best.stars;
    // An equal time is no improvement, so the earlier recording stays.
    better.time = result.milliseconds > 0 && (best.milliseconds <= 0 || result.milliseconds < best.milliseconds);
    return better;
}

DrivingRecords::Improvement DrivingRecords::Record(SaveData& save, int level, DrivingResult result,
                                                   const std::string& recording) {
    const IntKey* stars = SaveKeys::DrivingStars(level);
    const IntKey* time = SaveKeys::DrivingBestTime(level);
    const TextKey* run = SaveKeys::DrivingBestRun(level);
    if (stars == nullptr || time == nullptr || run == nullptr) return {};
    result.stars = std::clamp(result.stars, 0, 3);
    const Improvement better = Compare(result, Best(save, level));
    // Groups the writes below, so that a stored time never goes without the recording it belongs
    // to.
    const SaveData::Action record(save);
    if (better.stars) save.Set(*stars, result.stars);
    if (better.time) {
        save.Set(*time, result.milliseconds);
        save.Set(*run, recording);
    }
    return better;
}

std::string FormatRunTime(std::int32_t milliseconds) {
    // Integer division truncates: 72460 ms gives 724 tenths, shown as 01:12.4.
    const std::int32_t tenths = std::max<std::int32_t>(0, milliseconds) / 100;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d.%d", static_cast<int>(tenths / 600), static_cast<int>(tenths / 10 % 60),
                  static_cast<int>(tenths % 10));
    return buffer;
}

std::int32_t RunMilliseconds(double seconds) {
    const double ms = std::round(seconds * 1000.0);
    // Written as a negation so that NaN also gives 0; casting it to an integer would be undefined.
    if (!(ms > 0.0)) return 0;
    if (ms >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(ms);
}

}  // namespace game
