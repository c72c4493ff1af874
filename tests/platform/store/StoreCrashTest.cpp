// Crash safety: a writer process is killed at random moments, again and again,
// on the same store. Every write that the store reported done must survive, and
// the store must open healthy after each kill. TRAINSIM_KILL_ROUNDS sets the
// number of kills (scripts/crash-test runs many more than the suite does).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

int Rounds() {
    const char* text = std::getenv("TRAINSIM_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 300;
}

std::string Record(std::int32_t n) { return "record " + std::to_string(n) + std::string(static_cast<size_t>(n % 97), '#'); }

/// The writer: counts "n" up from what the store holds, writing first the text
/// that matches the next count and then the count, and reports each count on
/// `report` once both writes returned.
[[noreturn]] void Writer(const std::string& path, int report) {
    GetLogger().SetConsoleEnabled(false);
    auto store = SqliteStore::Open(path);
    for (std::int32_t n = store->GetInt("n") + 1;; ++n) {
        store->SetString("record", Record(n));
        store->SetInt("n", n);
        if (::write(report, &n, sizeof n) != sizeof n) ::_exit(3);
    }
}

TEST(StoreCrash, EveryReportedWriteSurvivesAKillAtAnyMoment) {
    test_support::TempFolder folder("trainsim-kill");
    const std::string path = folder.File("store.db");
    const int rounds = Rounds();
    std::mt19937 random(17);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    std::int32_t confirmed = 0;  // the highest count any writer reported
    long long writes = 0;
    int damaged = 0, lost = 0;
    for (int round = 0; round < rounds; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeEnds[0]);
            Writer(path, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        std::int32_t n = 0;
        while (::read(pipeEnds[0], &n, sizeof n) == sizeof n) {
            ++writes;
            if (n > confirmed) confirmed = n;
        }
        ::close(pipeEnds[0]);
        ::waitpid(pid, nullptr, 0);

        auto store = SqliteStore::Open(path);
        const std::int32_t stored = store->GetInt("n");
        if (!store->DamagedCopy().empty() || store->Unsaved()) ++damaged;
        if (stored < confirmed) ++lost;
        // The record is written before the count: it matches the count or the one after.
        const std::string record = store->GetString("record");
        if (stored > 0) {
            EXPECT_TRUE(record == Record(stored) || record == Record(stored + 1)) << "round " << round << ": " << record;
        }
        if (damaged + lost > 0) {
            ADD_FAILURE() << "round " << round << ": stored " << stored << ", confirmed " << confirmed;
            break;
        }
    }
    std::cout << "kills=" << rounds << " confirmed_writes=" << writes << " highest_count=" << confirmed
              << " lost=" << lost << " damaged=" << damaged << "\n";
    EXPECT_GT(writes, 0) << "the writers never got to write";
}

}  // namespace
