// Frames while another process holds the save's write lock for 10 s: the run
// writes a key every frame and a three-key action twice a second, at 60 frames a
// second of real time, for 12 s. Reports the slowest frame, the 99th percentile,
// how long the writes stayed pending, and whether every value written reached
// the file once the lock was free (lost=0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/SqliteStore.h"
#include "platform/systems/EngineSystems.h"
#include "support/StoreLocker.h"

namespace {

using Clock = std::chrono::steady_clock;

// The lock is held by a child process, while this process plays the game: it opens the same file,
// writes on the frame loop, then closes and reopens the store to compare the file with the last
// values written.
void BM_FramesWhileAnotherProcessHoldsTheLock(benchmark::State& state) {
    engine::GetLogger().SetConsoleEnabled(false);
    const auto folder = std::filesystem::temp_directory_path() / ("trainsim-bench-lock-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "store.db").string();
    // Creates the file and its first key before the locker needs them; the temporary store is gone
    // by the end of the statement.
    engine::SqliteStore::Open(path)->SetInt("frame", 0);
    std::vector<double> frameMs;
    double pendingSeconds = 0.0;
    int lost = 0;
    for (auto _ : state) {
        const pid_t locker = test_support::HoldLocked(path, 10.0, false, "SELECT 1");
        if (locker < 0) {
            state.SkipWithError("the lock could not be taken");
            break;
        }
        std::shared_ptr<engine::SqliteStore> store = engine::SqliteStore::Open(path);
        engine::Engine engine;
        engine::AddHeadlessSystems(engine, {.store = store});
        engine.Scenes().Register("Empty", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Empty");
        constexpr double kFrame = 1.0 / 60.0;
        const auto start = Clock::now();
        int frame = 0;
        // Two seconds longer than the lock is held, so pending writes have time to land before the
        // store is closed.
        for (; Clock::now() - start < std::chrono::seconds(12); ++frame) {
            const auto begin = Clock::now();
            store->SetInt("frame", frame);
            // Frame 0 counts too, so an action has been written however short the run. Its numbers
            // derive from `frame`, which lets the check below recompute them.
            if (frame % 30 == 0) {
                store->Begin();
                store->SetInt("TotalCoins", 50000 + frame);
                store->SetString("TRAINS", frame % 60 == 0 ? "1#1#0#0#0#0#0#0#0" : "1#0#1#0#0#0#0#0#0");
                store->SetInt("RewardCount", frame / 30);
                store->Commit();
            }
            engine.Frame(kFrame);
            const auto end = Clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            // Adds a nominal 1/60 s per frame, however long the frame really took.
            if (store->Unsaved()) pendingSeconds += kFrame;
            // Counted from this frame's own start: an overlong frame goes straight on to the next,
            // and lost time is not caught up. The sleep stays out of the measured time.
            std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
        }
        ::waitpid(locker, nullptr, 0);
        // The engine's services share ownership, so both references must go before the reopening
        // for the check to read what reached the file.
        store.reset();
        engine.GetServices().Clear();
        auto reopened = engine::SqliteStore::Open(path);
        const int last = frame - 1;
        // With 720 frames, `last` is 719 and `lastAction` 690, so 50690 coins and a reward count
        // of 23 are expected.
        const int lastAction = last - last % 30;
        lost = (reopened->GetInt("frame") != last) + (reopened->GetInt("TotalCoins") != 50000 + lastAction) +
               (reopened->GetInt("RewardCount") != lastAction / 30);
    }
    std::sort(frameMs.begin(), frameMs.end());
    // Empty when the lock could not be taken, and `back()` needs an element.
    if (!frameMs.empty()) {
        state.counters["frames"] = static_cast<double>(frameMs.size());
        state.counters["worst_frame_ms"] = frameMs.back();
        state.counters["p99_frame_ms"] = frameMs[frameMs.size() * 99 / 100];
        state.counters["pending_s"] = pendingSeconds;
        state.counters["lost"] = lost;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FramesWhileAnotherProcessHoldsTheLock)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
