#pragma once
// A coin read-out: shows the wallet's balance, refreshed every frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class CoinBalance : public engine::Component {
public:
    engine::Ref<engine::Text> coinsText;

    void Update() override;

private:
    int shown_ = -1;
};

}  // namespace game
