// The wallet: coins and bars paid, spent and stored through the run-long game
// manager, also in the manager's first frame and when there is none.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/Wallet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/systems/EngineSystems.h"

using namespace game;

namespace {

// Checks that payments and spending through Wallet change the GameManager's balances and the
// stored values together. A test seeds the store, loads the manager with LoadManager, calls
// Wallet's static functions and compares the manager's fields, the store and Wallet's own answers.
// The manager takes its balances from the store, so seeding has to come before loading. The
// constructor resets the process-wide state first, because the manager is reached through a static
// instance that outlasts a single test.
struct WalletTest : ::testing::Test {
    WalletTest() {
        engine::ResetProcessState();
        engine::AddRunServices(engine, {.store = store});
        engine.Scenes().Register("Menu", [](engine::Scene& scene) {
            scene.CreateObject("GameManager")->AddComponent<GameManager>();
        });
        engine.Scenes().Register("Empty", [](engine::Scene&) {});
    }
    /// Loads the manager's scene; with `started` its first frame runs too.
    GameManager& LoadManager(bool started) {
        engine.Scenes().LoadScene("Menu");
        // Without this frame the manager exists but has not had its start, which is the state the
        // early payment test needs.
        if (started) engine.Frame(1.0 / 60.0);
        GameManager* gm = GameManager::Instance();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }

    // Declared before the engine, so it is built first and destroyed last. The test keeps its own
    // share of the store to seed and read it directly.
    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    engine::Engine engine;
};

TEST_F(WalletTest, PaymentsAddToTheBalancesAndAreStoredAtOnce) {
    store->SetInt(GameEnums::TotalCoins, 500);
    store->SetInt(GameEnums::TotalBar, 3);
    GameManager& gm = LoadManager(/*started=*/true);

    // A payment returns the new balance, not the amount paid: 500 + 1000 = 1500, and the next call
    // goes on from there to 1750.
    EXPECT_EQ(Wallet::PayCoins(1000), 1500);
    EXPECT_EQ(Wallet::PayCoins(250), 1750);
    EXPECT_EQ(Wallet::PayBars(2), 5);
    EXPECT_EQ(Wallet::PayBars(10), 15);

    EXPECT_EQ(gm.totalCoins, 1750);
    EXPECT_EQ(gm.totalBars, 15);
    EXPECT_EQ(store->GetInt(GameEnums::TotalCoins), 1750);
    EXPECT_EQ(store->GetInt(GameEnums::TotalBar), 15);
    EXPECT_EQ(Wallet::Coins(), 1750);
    EXPECT_EQ(Wallet::Bars(), 15);
}

TEST_F(WalletTest, BalancesStopAtThe32BitLimitsInsteadOfWrapping) {
    constexpr std::int32_t kMax = 2147483647;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the lowest value
    // cannot be spelled as one negated literal.
    constexpr std::int32_t kMin = -2147483647 - 1;
    struct Case {
        std::int32_t stored;
        std::int32_t paid;
        std::int32_t expected;
    };
    const Case cases[] = {
        {kMax - 500, 1000, kMax},   // the level's reward on a balance near the limit
        {kMax, kMax, kMax},
        {kMax - 1000, 1000, kMax},  // exactly up to the limit
        {kMin + 10, -100, kMin},    // a stored debt (no version writes one) does not wrap either
        {100, -50, 50},
    };
    GameManager& gm = LoadManager(/*started=*/true);
    for (const Case& c : cases) {
        // Writing the fields directly lets one loaded manager serve all the cases. In the first,
        // 2147483147 + 1000 would pass the limit by 500, so the balance has to stop at 2147483647.
        gm.totalCoins = c.stored;
        gm.totalBars = c.stored;
        EXPECT_EQ(Wallet::PayCoins(c.paid), c.expected) << c.stored << " + " << c.paid;
        EXPECT_EQ(store->GetInt(GameEnums::TotalCoins), c.expected);
        EXPECT_EQ(Wallet::PayBars(c.paid), c.expected) << c.stored << " + " << c.paid;
        EXPECT_EQ(store->GetInt(GameEnums::TotalBar), c.expected);
    }
    // A full balance still pays for a locomotive.
    gm.totalCoins = kMax;
    EXPECT_TRUE(Wallet::SpendCoins(kMax));
    EXPECT_EQ(Wallet::Coins(), 0);
}

TEST_F(WalletTest, PaymentBeforeTheManagerStartsAddsToTheStoredBalance) {
    store->SetInt(GameEnums::TotalCoins, 2500);
    store->SetInt(GameEnums::TotalBar, 4);
    GameManager& gm = LoadManager(/*started=*/false);

    // The manager has had no frame yet, but the result must already include the stored coins: 2500
    // + 100 = 2600, not 100.
    EXPECT_EQ(Wallet::PayCoins(100), 2600);
    EXPECT_EQ(Wallet::PayBars(1), 5);
    engine.Frame(1.0 / 60.0);  // the manager's own start must not read the old balances back

    EXPECT_EQ(gm.totalCoins, 2600);
    EXPECT_EQ(gm.totalBars, 5);
    EXPECT_EQ(store->GetInt(GameEnums::TotalCoins), 2600);
}

TEST_F(WalletTest, SpendingTakesCoinsOnlyWhenTheBalanceCoversThePrice) {
    struct Case {
        std::int32_t price;
        bool spent;
        std::int32_t after;
    };
    // With 1000 coins, a price of 1000 is just covered and 1001 is refused with the balance
    // untouched. A negative price is refused too, since taking away -5 would add coins.
    const Case cases[] = {
        {0, true, 1000}, {400, true, 600}, {1000, true, 0}, {1001, false, 1000}, {-5, false, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        store->SetInt(GameEnums::TotalCoins, 1000);
        engine.Scenes().LoadScene("Empty");
        engine.Frame(1.0 / 60.0);
        // A manager that outlived the change of scene still holds the last case's balance, such as
        // 600 after the price 400. It is destroyed so that the next one starts from the 1000 just
        // stored.
        if (GameManager* old = GameManager::instance.Get()) engine.DestroyImmediate(old->GetGameObject());
        LoadManager(/*started=*/true);

        EXPECT_EQ(Wallet::SpendCoins(c.price), c.spent);
        EXPECT_EQ(Wallet::Coins(), c.after);
        EXPECT_EQ(store->GetInt(GameEnums::TotalCoins), c.after);
    }
}

TEST_F(WalletTest, WithoutAGameManagerNothingIsPaidOrStored) {
    engine::LogCapture capture;
    EXPECT_EQ(Wallet::PayCoins(100), 0);
    EXPECT_EQ(Wallet::PayBars(2), 0);
    // A price of 0 succeeds when there is a manager, so this refusal comes from its absence and
    // not from the price.
    EXPECT_FALSE(Wallet::SpendCoins(0));
    EXPECT_EQ(Wallet::Coins(), 0);
    EXPECT_EQ(Wallet::Bars(), 0);
    // Five calls were made without a manager, but the message is expected two times, so not every
    // such call may log.
    EXPECT_EQ(capture.Count("no game manager"), 2);
    EXPECT_FALSE(store->HasKey(GameEnums::TotalCoins));
    EXPECT_FALSE(store->HasKey(GameEnums::TotalBar));
}

}  // namespace
