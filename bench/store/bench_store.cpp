// Cost of one write to the save store on disk, and of one game action (three
// keys in one commit) with each synchronous setting: "durable" waits for the
// device at every commit, "kill-safe" only at checkpoints.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/store/SqliteStore.h"

namespace {

// Measures single writes to an on-disk store, one benchmark for integers and one for text. Each
// opens a fresh database in a temp folder named after the process id, so parallel runs don't
// collide, and writes one key over and over. The inner scope closes the store before its folder is
// deleted.
void BM_StoreWriteInt(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("trainsim-bench-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        auto store = engine::SqliteStore::Open((folder / "store.db").string());
        if (!store) {
            state.SkipWithError("cannot open a store in the temp folder");
            return;
        }
        std::int32_t value = 0;
        for (auto _ : state) store->SetInt("TotalCoins", ++value);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreWriteInt)->Unit(benchmark::kMicrosecond);

void BM_StoreWriteText(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("trainsim-bench-store-t-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        auto store = engine::SqliteStore::Open((folder / "store.db").string());
        if (!store) {
            state.SkipWithError("cannot open a store in the temp folder");
            return;
        }
        int n = 0;
        // n is raised before the test, so the first write stores the first text and the second the
        // other; no write repeats the value before it.
        for (auto _ : state) store->SetString("TRAINS", (++n % 2) ? "1#0#0#0#1#0#0#0#0" : "1#1#0#0#1#0#0#0#0");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreWriteText)->Unit(benchmark::kMicrosecond);

/// A purchase: the balance, the record and a counter in one commit.
void BM_StoreAction(benchmark::State& state) {
    const bool durable = state.range(0) != 0;
    const auto folder = std::filesystem::temp_directory_path() / ("trainsim-bench-store-a-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        engine::SqliteStore::Options options;
        options.durable = durable;
        auto store = engine::SqliteStore::Open((folder / "store.db").string(), nullptr, options);
        std::int32_t n = 0;
        for (auto _ : state) {
            store->Begin();
            store->SetInt("TotalCoins", 50000 - ++n);
            store->SetString("TRAINS", (n % 2) ? "1#0#0#0#1#0#0#0#0" : "1#1#0#0#1#0#0#0#0");
            store->SetInt("PageCount", n);
            store->Commit();
        }
    }
    std::filesystem::remove_all(folder);
    state.SetLabel(durable ? "durable (synchronous=FULL)" : "kill-safe (synchronous=NORMAL)");
}
BENCHMARK(BM_StoreAction)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
