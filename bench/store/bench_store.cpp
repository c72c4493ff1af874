// Cost of one write to the save store on disk.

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

}  // namespace
