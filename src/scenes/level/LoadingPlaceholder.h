#pragma once
// The stand-in loading screen: waits kWaitSeconds, then loads the scene named in
// GameEnums::sSceneToBeLoaded asynchronously, showing progress. The wait is in
// real time: a level left while the game was frozen (time scale 0) must still
// lead on.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
struct AsyncLoad;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class LoadingPlaceholder : public engine::Component {
public:
    static constexpr double kWaitSeconds = 4.0;

    engine::Text* status = nullptr;
    /// The bar's fill: stretched from the left to the share loaded.
    engine::RectTransform* progress = nullptr;

    void Start() override;
    void Update() override;

private:
    void LoadTarget();
    engine::Routine WaitThenLoad();

    double waited_ = 0.0;
    std::shared_ptr<engine::AsyncLoad> load_;
};

}  // namespace game
