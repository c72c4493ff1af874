/*
 * Pays the score for the arrived trains the first time the fail panel is enabled, and routes its
 * buttons, with both ways out of the level going through InGameManager::LeaveLevel.
 */
#include "minigame/LevelFailScript.h"

#include "core/AdsGateway.h"
#include "core/SaveData.h"
#include "core/SceneNames.h"
#include "minigame/InGameManager.h"
#include "minigame/LevelManagerPaperTrain.h"
#include "platform/core/Engine.h"
#include "platform/core/Saturating.h"

namespace game {

void LevelFailScript::OnEnable() {
    // Enabling the panel again must not add the points twice.
    if (shown_) return;
    shown_ = true;
    InGameManager::UpdateTimeScale(GetEngine());
    const LevelManagerPaperTrain* level = LevelManagerPaperTrain::instance.Get();
    // The product is formed in 64 bits, as a 32-bit one would overflow above 214,748,364 trains,
    // and is narrowed only for Add.
    if (level != nullptr) {
        SaveData::Of(GetEngine())
            .Add(SaveKeys::TotalScore,
                 engine::SaturateToInt32(static_cast<std::int64_t>(kPointsPerTrain) * level->Train_reached_count));
    }
    AdsGateway::prepareFullScreenAd();
}

void LevelFailScript::OnButtonClick(const std::string& BtnName) {
    engine::Engine& e = GetEngine();
    if (BtnName == "Retry") {
        // Retry reloads whichever scene is active, so no level number is needed.
        InGameManager::LeaveLevel(e, e.Scenes().ActiveSceneName());
    } else if (BtnName == "Home") {
        InGameManager::LeaveLevel(e, SceneNames::kMenu);
    } else if (BtnName == "MgBtn") {
        if (InGameManager* hud = InGameManager::instance.Get()) hud->OpenCrossPromotion();
    }
}

void LevelFailScript::ShowAd() {
    if (AdsGateway::fullScreenAdReady()) AdsGateway::showFullScreenAd();
}

}  // namespace game
