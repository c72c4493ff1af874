#include "core/Wallet.h"

#include <string>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"

namespace game::Wallet {

namespace {

/// Adds `amount` to the balance `balance` of the live manager (loaded first) and
/// stores it under `key`; 0, logged, when there is no manager.
std::int32_t Pay(std::int32_t GameManager::*balance, const IntKey& key, const char* what, std::int32_t amount) {
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr) {
        engine::LogError("no game manager: " + std::to_string(amount) + " " + what + " could not be paid");
        return 0;
    }
    gm->EnsureLoaded();
    gm->*balance = engine::SaturatingAdd(gm->*balance, amount);
    gm->Save().Set(key, gm->*balance);
    return gm->*balance;
}

/// The balance `balance` of the live manager (loaded first); 0 when there is none.
std::int32_t Read(std::int32_t GameManager::*balance) {
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr) return 0;
    gm->EnsureLoaded();
    return gm->*balance;
}

}  // namespace

std::int32_t PayCoins(std::int32_t coins) { return Pay(&GameManager::totalCoins, SaveKeys::TotalCoins, "coins", coins); }

std::int32_t PayBars(std::int32_t bars) { return Pay(&GameManager::totalBars, SaveKeys::TotalBar, "bars", bars); }

std::int32_t Coins() { return Read(&GameManager::totalCoins); }

std::int32_t Bars() { return Read(&GameManager::totalBars); }

bool SpendCoins(std::int32_t price) {
    if (price < 0) {
        engine::LogWarning("refused to spend a negative price of " + std::to_string(price) + " coins");
        return false;
    }
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr) return false;
    gm->EnsureLoaded();
    if (gm->totalCoins < price) return false;
    gm->totalCoins -= price;
    gm->Save().Set(SaveKeys::TotalCoins, gm->totalCoins);
    return true;
}

void StoreCoins() {
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr) return;
    gm->EnsureLoaded();
    gm->Save().Set(SaveKeys::TotalCoins, gm->totalCoins);
}

}  // namespace game::Wallet
