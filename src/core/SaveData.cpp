#include "core/SaveData.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

namespace game {

SaveData& SaveData::Of(engine::Engine& engine) {
    engine::Services& services = engine.GetServices();
    engine::KeyValueStore* store = services.Get<engine::KeyValueStore>();
    if (store == nullptr) {
        engine::LogError("no key-value store: the progress of this run is kept in memory only");
        auto memory = std::make_shared<engine::MemoryStore>();
        store = memory.get();
        services.Set<engine::KeyValueStore>(std::move(memory));
    }
    SaveData* save = services.Get<SaveData>();
    if (save == nullptr || save->store_ != store) {
        services.Set<SaveData>(std::make_shared<SaveData>(*store));
        save = services.Get<SaveData>();
    }
    return *save;
}

SaveData::SaveData(engine::KeyValueStore& store) : store_(&store) {}

std::int32_t SaveData::Get(const IntKey& key) const { return store_->GetInt(key.name); }

std::string SaveData::Get(const TextKey& key) const { return store_->GetString(key.name); }

bool SaveData::Has(const IntKey& key) const { return store_->HasKey(key.name); }

bool SaveData::Has(const TextKey& key) const { return store_->HasKey(key.name); }

void SaveData::Set(const IntKey& key, std::int32_t value) {
    CheckRange(key, value);
    store_->SetInt(key.name, value);
}

void SaveData::Set(const TextKey& key, const std::string& value) { store_->SetString(key.name, value); }

std::int32_t SaveData::Add(const IntKey& key, std::int32_t delta) {
    const std::int32_t value = engine::SaturatingAdd(Get(key), delta);
    Set(key, value);
    return value;
}

bool SaveData::SetFirst(const IntKey& key) {
    if (!key.first) {
        engine::LogWarning(std::string("save: key ") + key.name + " has no first value");
        return false;
    }
    if (Has(key)) return false;
    Set(key, *key.first);
    return true;
}

bool SaveData::SetFirst(const TextKey& key) {
    if (!key.first) {
        engine::LogWarning(std::string("save: key ") + key.name + " has no first value");
        return false;
    }
    return SetFirst(key, std::string(*key.first));
}

bool SaveData::SetFirst(const TextKey& key, const std::string& value) {
    if (Has(key)) return false;
    Set(key, value);
    return true;
}

void SaveData::CheckRange(const IntKey& key, std::int32_t value) {
    if (value >= key.min && value <= key.max) return;
    engine::LogWarning(std::string("save: ") + key.name + " = " + std::to_string(value) + " is outside " +
                       std::to_string(key.min) + " … " + std::to_string(key.max));
}

SaveData::Action::Action(SaveData& save) : store_(*save.store_) { store_.Begin(); }

SaveData::Action::~Action() { store_.Commit(); }

}  // namespace game
