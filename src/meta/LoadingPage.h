#pragma once
// The loading screen's controller. When it is created it sets the game's time
// scale back to 1 (a scene left while frozen must not freeze the loading screen
// and the scene after it), slides the train picture to local x = 362 (0.2 s
// delay, 4 s, linear), and 4 s later loads GameEnums::sSceneToBeLoaded
// asynchronously; the engine switches to that scene the moment it is ready. An
// empty or unknown target leads to "Menu" instead, with a warning.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
struct AsyncLoad;
}  // namespace engine

namespace game {

class LoadingPage : public engine::Component {
public:
    static constexpr float kTrainEndX = 362.0f;
    static constexpr double kTrainDelay = 0.2;     ///< seconds before the train starts
    static constexpr double kTrainSeconds = 4.0;   ///< seconds the slide takes
    static constexpr double kLoadDelay = 4.0;      ///< seconds before the load begins

    /// The train picture (its object) that slides across the screen.
    engine::Ref<engine::GameObject> train;
    /// The engine's handle of the scene load, once it has begun.
    std::shared_ptr<engine::AsyncLoad> _async;

    void Awake() override;

    /// Begins the asynchronous load of the target scene (scheduled 4 s after creation).
    void RequestToLoadNextScene();

    /// The scene this screen leads to: the target, or "Menu" when that is empty or unknown.
    std::string SceneToLoad() const;
    /// 0 … 1 for the progress bar: the first 4 s fill 90 %, the load the rest.
    float Progress() const;

private:
    engine::Routine LoadNextScene();

    double startTime_ = 0.0;
};

}  // namespace game
