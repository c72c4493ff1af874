/*
 * Holds the loading screen for a fixed wait, then starts loading the target scene in the
 * background. Start launches the wait as a coroutine, and Update redraws the bar from the elapsed
 * time and, once a load exists, from its progress.
 */
#include "scenes/level/LoadingPlaceholder.h"

#include <algorithm>

#include "core/GameEnums.h"
#include "core/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void LoadingPlaceholder::Start() {
    if (status != nullptr) status->SetText("Loading " + GameEnums::sSceneToBeLoaded + " ...");
    StartCoroutine(WaitThenLoad());
}

engine::Routine LoadingPlaceholder::WaitThenLoad() {
    co_await engine::WaitRealSeconds(kWaitSeconds);
    LoadTarget();
}

void LoadingPlaceholder::Update() {
    waited_ += GetEngine().Clock().UnscaledDeltaTime();
    if (progress == nullptr) return;
    // The wait fills nine tenths of the bar and the load the rest: 2 s of the 4 s wait give 0.45,
    // a load progress of 0.5 gives 0.95.
    const double shown = load_ ? 0.9 + 0.1 * load_->progress : 0.9 * std::min(1.0, waited_ / kWaitSeconds);
    progress->SetAnchors(engine::Vec2(0.0f), engine::Vec2(static_cast<float>(shown), 1.0f));
}

void LoadingPlaceholder::LoadTarget() {
    engine::SceneManager& scenes = GetEngine().Scenes();
    load_ = scenes.LoadSceneAsync(GameEnums::sSceneToBeLoaded);
    if (!load_) {
        engine::LogWarning("loading: no scene named '" + GameEnums::sSceneToBeLoaded + "'; going to the menu");
        scenes.LoadScene(SceneNames::kMenu);
    }
}

}  // namespace game
