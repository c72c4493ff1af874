/*
 * Reads and writes the key-value store by typed keys, and joins values from elsewhere into it: a
 * carried-over save, taken in the constructor, and what the run wrote before a late read, handed
 * to Merge by the store's callback. Integer writes made through Set first note in baselines_ what
 * the key held before the run touched it. Merge subtracts that baseline to find what the run
 * itself added or took. Carry-over and merge write straight to the store, so they leave the
 * baselines alone.
 */
#include "core/SaveData.h"

#include <memory>
#include <variant>

#include "core/TrainOwnershipRecord.h"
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
        // Taken before the move below, which leaves `memory` empty; the services then keep the
        // store alive.
        store = memory.get();
        services.Set<engine::KeyValueStore>(std::move(memory));
    }
    SaveData* save = services.Get<SaveData>();
    // A SaveData holds a plain pointer to its store, so one made for a replaced store cannot be
    // used again. The new one starts with no baselines.
    if (save == nullptr || save->store_ != store) {
        auto made = std::make_shared<SaveData>(*store);
        // The callback belongs to the store and may outlive this SaveData. The weak pointer
        // neither keeps the SaveData alive nor dangles: once the SaveData is gone, the callback
        // does nothing.
        store->SetLateReadMerge([held = std::weak_ptr<SaveData>(made)](const engine::KeyValueStore::Written& meanwhile) {
            if (const std::shared_ptr<SaveData> live = held.lock()) live->Merge(meanwhile);
        });
        services.Set<SaveData>(std::move(made));
        save = services.Get<SaveData>();
    }
    return *save;
}

SaveData::SaveData(engine::KeyValueStore& store) : store_(&store) {
    if (const engine::KeyValueStore::Written carried = store.TakeCarriedOver(); !carried.empty()) CarryOver(carried);
}

void SaveData::CarryOver(const engine::KeyValueStore::Written& carried) {
    // Usable within the constructor because store_ is already set by its initialiser. It is held
    // for the whole loop, so the carried values are committed together.
    const Action action(*this);
    std::string left;
    int kept = 0;
    int leftOut = 0;
    for (const auto& [name, value] : carried) {
        const auto* text = std::get_if<std::string>(&value);
        // An integer key reads a text of a whole decimal number as that number, as every store does.
        const std::optional<std::int32_t> number =
            text != nullptr ? engine::MemoryStore::TextAsInt(*text) : std::get<std::int32_t>(value);
        // A value that is no number or out of range falls through to the text test, where an
        // integer key's name is not found, and so it is left out. For TotalBar, the text "12" is
        // stored as the integer 12, while -5 is below the minimum 0 and is dropped.
        if (const IntKey* key = SaveKeys::FindInt(name);
            key != nullptr && number && *number >= key->min && *number <= key->max) {
            store_->SetInt(name, *number);
        } else if ((SaveKeys::FindText(name) != nullptr || name == engine::GraphicsSetting::kKey) && text != nullptr) {
            store_->SetString(name, *text);
        } else {
            // Named in the log up to a few hundred characters.
            if (left.size() < 300) left += (left.empty() ? "" : ", ") + name.substr(0, 80);
            // Counted even when the name list is already full, so the logged total stays right.
            ++leftOut;
            continue;
        }
        ++kept;
    }
    engine::LogInfo("save: " + std::to_string(kept) + " values carried over from the earlier save" +
                    (leftOut == 0 ? "" : "; " + std::to_string(leftOut) + " left out (" + left + ")"));
}

std::int32_t SaveData::Get(const IntKey& key) const { return store_->GetInt(key.name); }

std::string SaveData::Get(const TextKey& key) const { return store_->GetString(key.name); }

bool SaveData::Has(const IntKey& key) const { return store_->HasKey(key.name); }

bool SaveData::Has(const TextKey& key) const { return store_->HasKey(key.name); }

void SaveData::Set(const IntKey& key, std::int32_t value) {
    CheckRange(key, value);
    // Has to come before the write: the baseline is read from the store, which would otherwise
    // already hold the new value.
    NoteBaseline(key);
    store_->SetInt(key.name, value);
}

void SaveData::Set(const TextKey& key, const std::string& value) { store_->SetString(key.name, value); }

std::int32_t SaveData::Add(const IntKey& key, std::int32_t delta) {
    // Saturation guards only the 32-bit limits, not the key's own range: 50 coins with a delta of
    // -80 store -30, and Set logs a warning.
    const std::int32_t value = engine::SaturatingAdd(Get(key), delta);
    Set(key, value);
    return value;
}

bool SaveData::SetFirst(const IntKey& key) {
    if (!key.first) {
        engine::LogWarning(std::string("save: key ") + key.name + " has no first value");
        return false;
    }
    // Presence decides, not the value: a stored 0 is kept.
    if (Has(key)) return false;
    ResetToFirst(key);
    return true;
}

void SaveData::ResetToFirst(const IntKey& key) {
    if (!key.first) {
        engine::LogWarning(std::string("save: key ") + key.name + " has no first value");
        return;
    }
    // Noted here because Set would read a missing key as 0 and take that as the baseline. With a
    // first balance of 1000 and 1200 at the merge, the run added 200; a baseline of 0 would add
    // all 1200 to the saved balance.
    NoteBaseline(key, key.first);
    Set(key, *key.first);
}

void SaveData::ResetToFirst(const TextKey& key) {
    if (!key.first) {
        engine::LogWarning(std::string("save: key ") + key.name + " has no first value");
        return;
    }
    // Texts need no baseline, since no text merge rule works with differences.
    Set(key, std::string(*key.first));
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

std::optional<engine::GraphicsQuality> SaveData::GraphicsSetting() const {
    return engine::GraphicsSetting::Read(*store_);
}

void SaveData::SetGraphicsSetting(std::optional<engine::GraphicsQuality> fixed) {
    engine::GraphicsSetting::Write(*store_, fixed);
}

void SaveData::NoteBaseline(const IntKey& key, std::optional<std::int32_t> first) {
    // Only the first note counts. Later writes must not move the baseline, or the merge would lose
    // what the run had added before them.
    if (baselines_.count(key.name) != 0) return;
    baselines_[key.name] = first ? *first : Get(key);
}

void SaveData::Merge(const engine::KeyValueStore::Written& meanwhile) {
    for (const auto& [name, value] : meanwhile) {
        // A key the save lacks takes the run's value (the store writes it).
        if (!store_->HasKey(name)) continue;
        if (const IntKey* key = SaveKeys::FindInt(name); key != nullptr && std::holds_alternative<std::int32_t>(value)) {
            const std::int32_t played = std::get<std::int32_t>(value);
            const auto base = baselines_.find(name);
            switch (key->merge) {
                case SaveMerge::Add:
                    // Adds the run's change, which may be negative: baseline 1000, played 850 and
                    // saved 5000 give 4850. Without a noted baseline the whole played value is
                    // added.
                    store_->AddInt(name, engine::SaturatingSub(played, base != baselines_.end() ? base->second : 0));
                    break;
                case SaveMerge::Max:
                    if (played > store_->GetInt(name)) store_->SetInt(name, played);
                    break;
                case SaveMerge::Min:
                    if (played < store_->GetInt(name)) store_->SetInt(name, played);
                    break;
                case SaveMerge::Latest: store_->SetInt(name, played); break;
                case SaveMerge::Union:
                // Union is a rule for texts, and Stored keeps what the save holds, so neither
                // writes anything.
                case SaveMerge::Stored: break;
            }
        } else if (const TextKey* text = SaveKeys::FindText(name);
                   text != nullptr && std::holds_alternative<std::string>(value)) {
            const std::string& played = std::get<std::string>(value);
            switch (text->merge) {
                case SaveMerge::Union:
                    store_->SetString(name, TrainOwnershipRecord::Union(store_->GetString(name), played));
                    break;
                case SaveMerge::Latest: store_->SetString(name, played); break;
                case SaveMerge::Add:
                case SaveMerge::Max:
                case SaveMerge::Min:
                // The number rules do not apply to a text, and Stored keeps the saved one, so the
                // store is left as it is.
                case SaveMerge::Stored: break;
            }
        }
    }
    // Fired after the loop, so that listeners reading the save again see every key merged, and
    // fired even when no value changed.
    merged.Invoke();
}

// Only reports: the caller stores the value whatever the result.
void SaveData::CheckRange(const IntKey& key, std::int32_t value) {
    if (value >= key.min && value <= key.max) return;
    engine::LogWarning(std::string("save: ") + key.name + " = " + std::to_string(value) + " is outside " +
                       std::to_string(key.min) + " … " + std::to_string(key.max));
}

SaveData::Action::Action(SaveData& save) : store_(*save.store_) { store_.Begin(); }

// Runs on every way out of the scope, early returns included, so that each Begin gets its Commit.
SaveData::Action::~Action() { store_.Commit(); }

}  // namespace game
