/*
 * Polls the wallet every frame but rewrites a text only when its number changes; the remembered
 * values start at −1, so a zero balance is written too.
 */
#include "meta/CoinBalance.h"

#include <string>

#include "core/Wallet.h"
#include "platform/ui/Text.h"

namespace game {

void CoinBalance::Update() {
    const int coins = Wallet::Coins();
    if (coins != shown_) {
        shown_ = coins;
        if (engine::Text* text = coinsText.Get()) text->SetText(std::to_string(coins));
    }
    const int bars = Wallet::Bars();
    if (bars != barsShown_) {
        barsShown_ = bars;
        if (engine::Text* text = barsText.Get()) text->SetText(std::to_string(bars));
    }
}

}  // namespace game
