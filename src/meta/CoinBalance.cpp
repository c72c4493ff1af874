#include "meta/CoinBalance.h"

#include <string>

#include "core/Wallet.h"
#include "platform/ui/Text.h"

namespace game {

void CoinBalance::Update() {
    const int coins = Wallet::Coins();
    if (coins == shown_) return;
    shown_ = coins;
    if (engine::Text* text = coinsText.Get()) text->SetText(std::to_string(coins));
}

}  // namespace game
