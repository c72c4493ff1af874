#pragma once
// The one component that lives for the whole run: the coin balance, the bar
// balance, the record of owned locomotives, the driving level's level-over flag
// and the picture downloaded for the garage's download-now tile.
//
// The first GameManager survives every scene change; a copy that a later scene
// brings with it removes itself before it ever starts. At its start it loads the
// balance and the ownership record from the key–value store (writing the first
// values on the very first run).
//
// Coins and bars are paid, spent and stored only through core/Wallet.h (the coin
// purchase here spends through it too).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GAME_STATE.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Texture;
}  // namespace engine

namespace game {

class GarageLink;
class SaveData;

class GameManager : public engine::Component {
public:
    /// Coins of a first run.
    static constexpr std::int32_t kFirstRunCoins = 1000;
    /// World height the not-enough-coins panel slides to, and back out to.
    static constexpr float kPanelShownY = 95.0f;
    static constexpr float kPanelHiddenY = 1300.0f;

    /// The live instance: empty until the first GameManager has been created, and
    /// empty again once that one has been destroyed (it never points at a dead one).
    static engine::Ref<GameManager> instance;

    /// Driving-level flag: cleared when the player's train starts, set when the
    /// run has ended (completion, crash or time-out).
    bool isGameOver = false;
    /// Coin balance; persisted under "TotalCoins" (changed only through Wallet).
    std::int32_t totalCoins = 0;
    /// Bar balance; starts from the stored "TotalBar" so that bar prizes add up
    /// across runs (changed only through Wallet).
    std::int32_t totalBars = 0;
    /// Ownership record in memory: entry i is "1" when locomotive i (0 … 8) is owned,
    /// "0" when not. Nine entries once started.
    std::vector<std::string> TRAINS;
    /// The download-now picture once it has been downloaded; empty until then.
    std::shared_ptr<engine::Texture> downloadNow_texture;
    /// The record text last written or read.
    std::string allTrainIDs;
    /// The pieces of the record text last read.
    std::vector<std::string> currentTrainIDs;

    GameManager();
    ~GameManager() override;

    /// `instance`, or when that is empty, the first live GameManager found in the
    /// loaded scenes of the current engine (stored in `instance`); null if none.
    static GameManager* Instance();

    /// Marks locomotive `index` (0 … 8) as owned and stores the record; then makes
    /// an open garage refresh its display. Only for GAME_STATE::TRAIN_SELECTION;
    /// another index is refused (logged) and changes nothing.
    void SetCurrentValueToDB(int index, GAME_STATE gameState);
    /// Replaces TRAINS by the stored record (nine entries whatever is stored).
    void GetCurrentValueFromDB();
    /// Buys locomotive `trainID` for `Cost` coins when the live instance's balance
    /// is at least `Cost` (the balance is stored, the locomotive marked owned);
    /// otherwise slides the open garage's not-enough-coins panel in and out and
    /// changes nothing. A locomotive that is owned already, an index outside
    /// 0 … 8, a negative price or a state other than TRAIN_SELECTION is refused
    /// (logged) before any coin moves.
    void RequestToBuyTrain(std::int32_t Cost, int trainID, GAME_STATE gameState);

    /// True when locomotive `index` is owned (after loading the record).
    bool Owns(int index);
    /// The locomotive the player drives: the selected one
    /// (GameEnums::i_CurrentTrainSelected) when it is owned, otherwise the one
    /// last selected while it was owned (the first locomotive until then). The
    /// menu shows it; a look at a locomotive not owned (the menu's next-train
    /// button, the garage's arrows) does not change it.
    int DrivenTrain();

    void Awake() override;
    void Start() override;

    /// True for a copy that is removing itself (a later scene's GameManager).
    bool IsCopy() const { return isCopy_; }

    /// Runs the start-up steps once (at Start, or at the first operation that
    /// comes before it, so that nothing overwrites a balance or record not yet
    /// read). Does nothing on a copy.
    void EnsureLoaded();
    /// The save the balances and the record are kept in.
    SaveData& Save() const;

private:
    void StoreRecord();
    /// Reads the balances and the record from the save again (after a merge).
    void ReadSave();
    void AnimateNotEnoughCoins(GarageLink& garage);
    GarageLink* FindOpenGarage() const;
    static bool IsValidLocomotive(int index);

    bool isCopy_ = false;
    bool loaded_ = false;
    int lastDriven_ = 0;
    /// Record entries past the ninth, as stored: kept for the version that wrote them.
    std::vector<std::string> unknownEntries_;
};

}  // namespace game
