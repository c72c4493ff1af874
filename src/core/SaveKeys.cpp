/*
 * Turns level numbers, locomotive indexes and stored names into pointers to entries of the static
 * key table. The numbered lookups check their range before indexing and give null outside it. The
 * name lookups walk lists that are built once, on first use. SaveData's carry-over and merge find
 * keys by name, so a key absent from these lists would be left out by the one and skipped by the
 * other.
 */
#include "core/SaveKeys.h"

#include <string>

#include "platform/core/Log.h"

namespace game {

const IntKey* SaveKeys::TrainVideoCount(int locomotiveIndex) {
    if (locomotiveIndex < 0 || locomotiveIndex >= kLocomotives) {
        engine::LogWarning("no video-count key for locomotive " + std::to_string(locomotiveIndex));
        return nullptr;
    }
    // Locomotives count from 0, so index 8 gives Train9_video_count.
    return &TrainVideoCounts[locomotiveIndex];
}

const IntKey* SaveKeys::LevelStars(int level) {
    if (level < 1 || level > kMiniLevels) {
        engine::LogWarning("no stars key for mini-level " + std::to_string(level));
        return nullptr;
    }
    // Mini-levels count from 1 and the array from 0: level 5 is entry 4, LevelStars5.
    return &LevelStarsOf[level - 1];
}

namespace {

/// Whether `level` names a driving level; logs when it does not.
bool IsDrivingLevel(int level, const char* what) {
    if (level >= 1 && level <= SaveKeys::kDrivingLevels) return true;
    engine::LogWarning(std::string("no ") + what + " key for driving level " + std::to_string(level));
    return false;
}

}  // namespace

const IntKey* SaveKeys::DrivingStars(int level) {
    // The check runs before the indexing, so level 0 never becomes entry -1; level 11 gives entry
    // 10, DrivingStars11.
    return IsDrivingLevel(level, "stars") ? &DrivingStarsOf[level - 1] : nullptr;
}

const IntKey* SaveKeys::DrivingBestTime(int level) {
    return IsDrivingLevel(level, "best-time") ? &DrivingBestTimeOf[level - 1] : nullptr;
}

const TextKey* SaveKeys::DrivingBestRun(int level) {
    return IsDrivingLevel(level, "best-run") ? &DrivingBestRunOf[level - 1] : nullptr;
}

const std::vector<const IntKey*>& SaveKeys::AllInts() {
    static const std::vector<const IntKey*> keys = [] {
        // Single keys are listed by hand and must be added here; the numbered families come from
        // the loops below and follow their array sizes.
        std::vector<const IntKey*> all = {
            &TotalCoins, &Train1,     &TotalBar,      &UnloackedLevelsCount, &RateDone,   &ShareDone,
            &PageCount,  &isSubscribed, &FbTrainShareBtn, &RewardDay,        &RewardCount, &UniqueUser,
            &minigame,   &TotalOpen,  &LevelsUnlocked, &TotalScore,          &minigameCount, &BOOST_USED,
            &Total_Train_Passed, &CRASH_LEVEL20, &RATE_ME, &ACHV_2, &ACHV_3, &ACHV_8, &ACHV_10,
            &MusicVolume, &SfxVolume, &GhostHidden,
        };
        for (const IntKey& key : TrainVideoCounts) all.push_back(&key);
        for (const IntKey& key : LevelStarsOf) all.push_back(&key);
        for (const IntKey& key : DrivingStarsOf) all.push_back(&key);
        for (const IntKey& key : DrivingBestTimeOf) all.push_back(&key);
        return all;
    }();
    return keys;
}

const std::vector<const TextKey*>& SaveKeys::AllTexts() {
    static const std::vector<const TextKey*> keys = [] {
        std::vector<const TextKey*> all = {&TRAINS, &PlayDate, &ClaimDone, &SpinDone};
        for (const TextKey& key : DrivingBestRunOf) all.push_back(&key);
        return all;
    }();
    return keys;
}

const IntKey* SaveKeys::FindInt(std::string_view name) {
    // Compares the text, not the pointers. A text key's name such as "TRAINS" gives null here,
    // which lets SaveData go on to FindText.
    for (const IntKey* key : AllInts()) {
        if (name == key->name) return key;
    }
    return nullptr;
}

const TextKey* SaveKeys::FindText(std::string_view name) {
    for (const TextKey* key : AllTexts()) {
        if (name == key->name) return key;
    }
    return nullptr;
}

}  // namespace game
