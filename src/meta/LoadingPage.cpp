/*
 * Bridges two scenes: Awake starts the train's slide and schedules the load, LoadNextScene then
 * waits on the engine's load handle, and Progress turns both phases into one bar value. Whether
 * _async is set decides which phase Progress reports.
 */
#include "meta/LoadingPage.h"

#include <algorithm>

#include "core/GameEnums.h"
#include "core/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenSystem.h"

namespace game {

namespace {
constexpr float kSlideShare = 0.9f;  ///< share of the bar the 4 s of sliding fill
}

void LoadingPage::Awake() {
    engine::Engine& engine = GetEngine();
    engine.Clock().SetTimeScale(1.0);
    // Progress measures the waiting phase from this moment, on the same game clock.
    startTime_ = engine.Clock().Time();
    if (engine::GameObject* picture = train.Get()) {
        engine::TweenParams params;
        params.duration = kTrainSeconds;
        params.delay = kTrainDelay;
        params.ease = engine::Ease::Linear;
        engine::TweenSystem::Of(engine).MoveAxis(*picture, 0, kTrainEndX, /*local=*/true, params);
    }
    Invoke("RequestToLoadNextScene", kLoadDelay, [this] { RequestToLoadNextScene(); });
}

std::string LoadingPage::SceneToLoad() const {
    const std::string& target = GameEnums::sSceneToBeLoaded;
    if (!target.empty() && GetEngine().Scenes().Has(target)) return target;
    return SceneNames::kMenu;
}

void LoadingPage::RequestToLoadNextScene() { StartCoroutine(LoadNextScene()); }

engine::Routine LoadingPage::LoadNextScene() {
    const std::string scene = SceneToLoad();
    // A difference means that SceneToLoad fell back to the menu, so the warning names the rejected
    // target.
    if (scene != GameEnums::sSceneToBeLoaded) {
        engine::LogWarning("loading: no scene named '" + GameEnums::sSceneToBeLoaded + "'; going to the menu");
    }
    _async = GetEngine().Scenes().LoadSceneAsync(scene);
    // Without a handle there is nothing to wait for; Progress then stays on its timed part, at
    // most 0.9.
    if (!_async) co_return;
    while (!_async->isDone) co_await engine::NextFrame();
}

float LoadingPage::Progress() const {
    // After 2 s of waiting the bar is at 0.9 × 0.5 = 0.45; with the load half done it is at 0.9 +
    // 0.1 × 0.5 = 0.95.
    if (_async) return kSlideShare + (1.0f - kSlideShare) * std::clamp(_async->progress, 0.0f, 1.0f);
    const double waited = GetEngine().Clock().Time() - startTime_;
    return kSlideShare * static_cast<float>(std::clamp(waited / kLoadDelay, 0.0, 1.0));
}

}  // namespace game
