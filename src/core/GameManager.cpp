#include "core/GameManager.h"

#include "core/GameEnums.h"
#include "core/GarageLink.h"
#include "core/SaveData.h"
#include "core/TrainOwnershipRecord.h"
#include "core/Wallet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/tween/TweenSystem.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;

namespace {
// Empties the shared reference on a process-state reset, so the next manager to wake becomes the
// live one.
const engine::ProcessReset kResetInstance([] { GameManager::instance.Reset(); });
}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameManager* GameManager::Instance() {
    // The search below covers calls made before the first Awake has run or after the stored
    // manager was destroyed.
    if (GameManager* live = instance.Get()) return live;
    GameManager* found = nullptr;
    if (engine::Engine* e = engine::Engine::Current()) {
        for (GameManager* candidate : e->Scenes().FindObjectsOfType<GameManager>()) {
            // Copies and objects already being destroyed are passed over, as storing one would
            // make a manager that is about to vanish the live instance.
            if (!candidate->isCopy_ && !candidate->IsDestroying() && !candidate->GetGameObject().IsDestroying()) {
                found = candidate;
                break;
            }
        }
    }
    // Stores null as well when nothing matched, so the next call searches again.
    instance.Reset(found);
    return found;
}

void GameManager::Awake() {
    GameManager* live = instance.Get();
    if (live != nullptr && live != this) {
        // The flag is set before any removal, because Instance, Start and EnsureLoaded all use it
        // to keep a copy from acting as the manager.
        isCopy_ = true;
        // Outside a frame the object cannot go from inside its own hook; Start
        // removes it then, before it has done anything.
        if (GetEngine().InFrame()) engine::Destroy(&GetGameObject());
        return;
    }
    GetEngine().DontDestroyOnLoad(GetGameObject());
    instance.Reset(this);
}

void GameManager::Start() {
    if (isCopy_) {
        engine::Destroy(&GetGameObject());
        return;
    }
    EnsureLoaded();
}

void GameManager::EnsureLoaded() {
    if (loaded_ || isCopy_) return;
    loaded_ = true;
    SaveData& save = Save();
    // A save read late (it was locked at the start) is merged with this run's play: read it again then.
    save.merged.AddListener([this] { ReadSave(); }, this);
    // The first run's values are one commit: a kill cannot leave the coins without the record.
    const SaveData::Action firstRun(save);
    if (save.SetFirst(SaveKeys::TotalCoins)) save.SetFirst(SaveKeys::Train1);
    totalCoins = save.Get(SaveKeys::TotalCoins);
    if (save.Has(SaveKeys::TRAINS)) {
        GetCurrentValueFromDB();
    } else {
        TRAINS = TrainOwnershipRecord::Initial();
        StoreRecord();
    }
    totalCoins = save.Get(SaveKeys::TotalCoins);
    totalBars = save.Get(SaveKeys::TotalBar);
}

void GameManager::GetCurrentValueFromDB() {
    TRAINS.clear();
    const SaveData& save = Save();
    if (!save.Has(SaveKeys::TRAINS)) return;
    allTrainIDs = save.Get(SaveKeys::TRAINS);
    currentTrainIDs = TrainOwnershipRecord::Split(allTrainIDs);
    unknownEntries_ = TrainOwnershipRecord::Beyond(currentTrainIDs);
    if (currentTrainIDs.size() != static_cast<size_t>(TrainOwnershipRecord::kEntryCount)) {
        engine::LogWarning("the stored locomotive record has " + std::to_string(currentTrainIDs.size()) +
                           " entries; reading it as " + std::to_string(TrainOwnershipRecord::kEntryCount));
    }
    TRAINS = TrainOwnershipRecord::Normalise(currentTrainIDs);
}

void GameManager::SetCurrentValueToDB(int index, GAME_STATE gameState) {
    if (gameState != GAME_STATE::TRAIN_SELECTION) return;
    if (!IsValidLocomotive(index)) {
        engine::LogWarning("cannot mark locomotive " + std::to_string(index) + " as owned: no such locomotive");
        return;
    }
    EnsureLoaded();
    // TRAINS is public and can be empty after GetCurrentValueFromDB, so its size is restored
    // before the direct indexing below.
    if (TRAINS.size() != static_cast<size_t>(TrainOwnershipRecord::kEntryCount)) {
        TRAINS = TrainOwnershipRecord::Normalise(TRAINS);
    }
    TRAINS[static_cast<size_t>(index)] = TrainOwnershipRecord::kOwned;
    StoreRecord();
    // Comes last, so the garage redraws from a record that is already updated and stored.
    if (GarageLink* garage = FindOpenGarage()) garage->ResetData();
}

void GameManager::RequestToBuyTrain(std::int32_t Cost, int trainID, GAME_STATE gameState) {
    // Refused before any coin moves, so a bad call cannot take coins for nothing.
    if (gameState != GAME_STATE::TRAIN_SELECTION) return;
    if (!IsValidLocomotive(trainID) || Cost < 0) {
        engine::LogWarning("refused to buy locomotive " + std::to_string(trainID) + " for " + std::to_string(Cost) +
                           " coins");
        return;
    }
    GameManager* live = instance.Get() != nullptr ? instance.Get() : this;
    live->EnsureLoaded();
    // An owned locomotive is never paid for again (a second tap on the buy
    // button acts after the first has bought it).
    if (static_cast<size_t>(trainID) < live->TRAINS.size() &&
        live->TRAINS[static_cast<size_t>(trainID)] == TrainOwnershipRecord::kOwned) {
        engine::LogInfo("locomotive " + std::to_string(trainID) + " is owned already: nothing to pay");
        return;
    }
    // The coins and the ownership are one commit: a kill never takes the coins without the locomotive.
    const SaveData::Action purchase(live->Save());
    if (Wallet::SpendCoins(Cost)) {
        live->SetCurrentValueToDB(trainID, gameState);
        return;
    }
    if (GarageLink* garage = FindOpenGarage()) AnimateNotEnoughCoins(*garage);
}

void GameManager::AnimateNotEnoughCoins(GarageLink& garage) {
    engine::GameObject* panel = garage.NotEnoughCoinsPanel();
    if (panel == nullptr) return;
    auto& tweens = engine::TweenSystem::Of(GetEngine());
    engine::TweenParams slideIn;
    slideIn.delay = 0.2;
    slideIn.duration = 2.0;
    slideIn.ease = engine::Ease::InOutExpo;
    engine::TweenParams slideOut = slideIn;
    // Both delays count from now: the panel slides in from 0.2 s to 2.2 s, rests for 0.2 s, then
    // slides out from 2.4 s to 4.4 s. Duration and ease are copied from slideIn, so changing its
    // duration also moves these times.
    slideOut.delay = 2.4;
    tweens.MoveAxis(*panel, 1, kPanelShownY, /*local=*/false, slideIn);
    tweens.MoveAxis(*panel, 1, kPanelHiddenY, /*local=*/false, slideOut);
}

void GameManager::ReadSave() {
    const SaveData& save = Save();
    totalCoins = save.Get(SaveKeys::TotalCoins);
    totalBars = save.Get(SaveKeys::TotalBar);
    GetCurrentValueFromDB();
    if (GarageLink* garage = FindOpenGarage()) garage->ResetData();
}

void GameManager::StoreRecord() {
    // Entries past the ninth are a later version's: they are stored again as they were.
    std::vector<std::string> record = TRAINS;
    record.insert(record.end(), unknownEntries_.begin(), unknownEntries_.end());
    allTrainIDs = TrainOwnershipRecord::Build(record);
    Save().Set(SaveKeys::TRAINS, allTrainIDs);
}

SaveData& GameManager::Save() const { return SaveData::Of(GetEngine()); }

GarageLink* GameManager::FindOpenGarage() const { return GetEngine().Scenes().FindObjectOfType<GarageLink>(); }

bool GameManager::Owns(int index) {
    EnsureLoaded();
    return IsValidLocomotive(index) && static_cast<size_t>(index) < TRAINS.size() &&
           TRAINS[static_cast<size_t>(index)] == TrainOwnershipRecord::kOwned;
}

int GameManager::DrivenTrain() {
    const int selected = GameEnums::i_CurrentTrainSelected;
    if (Owns(selected)) lastDriven_ = selected;
    return Owns(lastDriven_) ? lastDriven_ : 0;
}

bool GameManager::IsValidLocomotive(int index) { return index >= 0 && index < TrainOwnershipRecord::kEntryCount; }

}  // namespace game
