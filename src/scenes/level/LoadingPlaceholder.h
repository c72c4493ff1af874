#pragma once
// The stand-in loading screen: waits kWaitSeconds of game time, then loads the
// scene named in GameEnums::sSceneToBeLoaded asynchronously, showing progress.

#include <memory>

#include "platform/core/Component.h"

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

    double waited_ = 0.0;
    std::shared_ptr<engine::AsyncLoad> load_;
};

}  // namespace game
