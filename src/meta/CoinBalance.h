#pragma once
// A balance read-out: shows the wallet's coins and bars (either text may be
// empty), refreshed every frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class CoinBalance : public engine::Component {
public:
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> barsText;

    void Update() override;

private:
    int shown_ = -1;
    int barsShown_ = -1;
};

}  // namespace game
