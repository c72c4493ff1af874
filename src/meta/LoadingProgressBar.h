#pragma once
// The loading screen's progress bar: stretches its fill to the loading page's
// progress and writes it in percent.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class LoadingPage;

class LoadingProgressBar : public engine::Component {
public:
    engine::Ref<LoadingPage> page;
    engine::Ref<engine::RectTransform> fill;
    engine::Ref<engine::Text> percent;

    void Update() override;
};

}  // namespace game
