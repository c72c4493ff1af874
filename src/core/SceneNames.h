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
/// The toy-train mini-level `level` (1 … 5): "Level1_PaperTrain" … "Level5_PaperTrain".
inline std::string PaperTrainLevel(int level) { return "Level" + std::to_string(level) + "_PaperTrain"; }

}  // namespace game::SceneNames
