/*
 * Gives level code free functions over two places: the live GameManager, which holds the coin
 * balance and the game-over flag, and the key-value store, which keeps integers. PayCoins is the
 * one that touches both. Callers need no checks for a missing manager or store, since reads then
 * fall back to 0 or false.
 */
#include "level/Wallet.h"

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace game::LevelWallet {

std::int32_t PayCoins(engine::Engine& engine, std::int32_t coins) {
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) {
        engine::LogError("no game manager: " + std::to_string(coins) + " coins could not be paid");
        return 0;
    }
    gm->totalCoins += coins;
    // The live balance is raised first, so without a store the coins still count in the manager
    // and only the stored copy is skipped.
    WriteInt(engine, GameEnums::TotalCoins, gm->totalCoins);
    return gm->totalCoins;
}

std::int32_t Balance() {
    const GameManager* gm = GameManager::instance.Get();
    return gm != nullptr ? gm->totalCoins : 0;
}

std::int32_t ReadInt(engine::Engine& engine, const std::string& key) {
    const auto* store = engine.GetServices().Get<engine::KeyValueStore>();
    return store != nullptr ? store->GetInt(key) : 0;
}

void WriteInt(engine::Engine& engine, const std::string& key, std::int32_t value) {
    auto* store = engine.GetServices().Get<engine::KeyValueStore>();
    if (store == nullptr) {
        engine::LogError("no key-value store: '" + key + "' is not kept");
        return;
    }
    store->SetInt(key, value);
}

bool IsGameOver() {
    const GameManager* gm = GameManager::instance.Get();
    return gm != nullptr && gm->isGameOver;
}

void SetGameOver(bool over) {
    if (GameManager* gm = GameManager::instance.Get()) gm->isGameOver = over;
}

}  // namespace game::LevelWallet
