#pragma once
// Names of the game's scenes.

#include <string>

namespace game::SceneNames {

inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kTrainSelection = "TrainSelection";
inline constexpr const char* kLevelSelection = "LevelSelection";

/// The driving level `level` (1 … 11): "Level1" … "Level11".
inline std::string DrivingLevel(int level) { return "Level" + std::to_string(level); }
/// N of a driving level's scene name "LevelN" (1 … `levels`), or 0 for any other name.
inline int DrivingLevelNumber(const std::string& scene, int levels) {
    const std::string prefix = "Level";
    if (scene.rfind(prefix, 0) != 0 || scene.size() == prefix.size() || scene.size() > prefix.size() + 2) return 0;
    int n = 0;
    for (size_t i = prefix.size(); i < scene.size(); ++i) {
        if (scene[i] < '0' || scene[i] > '9') return 0;
        n = n * 10 + (scene[i] - '0');
    }
    return n >= 1 && n <= levels ? n : 0;
}
/// The toy-train mini-level `level` (1 … 5): "Level1_PaperTrain" … "Level5_PaperTrain".
inline std::string PaperTrainLevel(int level) { return "Level" + std::to_string(level) + "_PaperTrain"; }

}  // namespace game::SceneNames
