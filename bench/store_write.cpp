// One SetInt on the SQLite key-value store (a transaction each), in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/sqlite_kv_store.h"

namespace {

namespace fs = std::filesystem;

void SetInt(benchmark::State& state, eng::SqliteKeyValueStore::Sync sync) {
    std::string pattern = (fs::temp_directory_path() / "ricochet-bench-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    {
        auto store = eng::SqliteKeyValueStore::TryOpen((dir / "player.db").string(), sync);
        if (!store) {
            state.SkipWithError("cannot open the store");
            return;
        }
        // About as many keys as the game keeps, written in turn.
        std::vector<std::string> keys;
        for (int i = 0; i < 20; ++i) keys.push_back("key" + std::to_string(i));
        int n = 0;
        for (auto _ : state) {
            store->SetInt(keys[n % keys.size()], n);
            ++n;
        }
    }
    fs::remove_all(dir);
}

BENCHMARK_CAPTURE(SetInt, normal, eng::SqliteKeyValueStore::Sync::Normal)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(SetInt, full, eng::SqliteKeyValueStore::Sync::Full)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
