/*
 * Schedules one repeating timer per enabled kind of train and sends them all through Generate,
 * which asks the level whether another train may come. The timers share the level's counter but
 * stop separately, each by the name it was scheduled under.
 */
#include "minigame/AI_Spawn.h"

#include "minigame/LevelManagerPaperTrain.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace game {

void AI_Spawn::Awake() {
    if (is_smallTrain) {
        InvokeRepeating("GenerateSmallTrain", kFirstRelease, small_train_time, [this] { GenerateSmallTrain(); });
    }
    if (is_largeTrain) {
        InvokeRepeating("GenerateLargeTrain", kFirstRelease, large_train_time, [this] { GenerateLargeTrain(); });
    }
    if (is_very_longTrain) {
        InvokeRepeating("GenerateVeryLongTrain", kFirstRelease, very_long_train_time,
                        [this] { GenerateVeryLongTrain(); });
    }
}

void AI_Spawn::Generate(const char* method, const std::string& templateName) {
    LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get();
    if (level == nullptr) return;
    // Once the level has failed or is complete, no more trains come.
    if (level->IsOver()) {
        CancelInvoke(method);
        return;
    }
    // The attempt is counted before the test: with total_train 5, attempts 1 to 5 release a train
    // and the 6th cancels its own kind. Another kind stops at its own next attempt.
    ++level->train_count;
    if (level->total_train < level->train_count) {
        CancelInvoke(method);
        return;
    }
    const engine::Transform& at = GetTransform();
    GetEngine().GetResources().Instantiate(templateName, at.Position(), at.Rotation());
}

}  // namespace game
