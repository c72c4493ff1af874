/*
 * Gives driving code access to stored integers and the level-over flag without holding the store
 * or the manager. The store is looked up at each call, and a missing one never stops the caller.
 */
#include "core/RunState.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace game::RunState {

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

std::int32_t AddToInt(engine::Engine& engine, const std::string& key, std::int32_t delta) {
    auto* store = engine.GetServices().Get<engine::KeyValueStore>();
    if (store == nullptr) {
        engine::LogError("no key-value store: '" + key + "' is not kept");
        // Acts as if the missing value were 0: adding 1 returns 1, but nothing is kept.
        return delta;
    }
    return store->AddInt(key, delta);
}

bool IsGameOver() {
    // Reads the reference directly, without the scene search of GameManager::Instance(), so before
    // a manager has registered itself the flag reads false and SetGameOver has no effect.
    const GameManager* gm = GameManager::instance.Get();
    return gm != nullptr && gm->isGameOver;
}

void SetGameOver(bool over) {
    if (GameManager* gm = GameManager::instance.Get()) gm->isGameOver = over;
}

}  // namespace game::RunState
