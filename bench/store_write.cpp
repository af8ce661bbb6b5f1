// One SetInt on the SQLite key-value store (a transaction each), in a temporary folder,
// against raw SQLite with the same settings (WAL, the same synchronous level, one prepared
// upsert committed on its own).
// Reference: the database opened exactly as SqliteKeyValueStore opens it (every pragma it
// sets, the log's checkpoint and size limits included), since those settings decide what a
// commit costs; only the store's own bookkeeping is left out.
//
//   taskset -c 3 build/release/bench/bench_store_write --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/sqlite_kv_store.h"

namespace {

namespace fs = std::filesystem;

void SetInt(benchmark::State& state, eng::SqliteKeyValueStore::Sync sync) {
    std::string pattern = (fs::temp_directory_path() / "ricochet-bench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs this writable string. Each run
    // gets a new folder and so starts with an empty database.
    fs::path dir = mkdtemp(pattern.data());
    {
        // The inner block destroys the store before remove_all deletes the folder under it.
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
            // The first 20 writes insert the keys and later ones overwrite them: n = 45 stores 45
            // under key5. The value differs each time, so no write repeats what the row already
            // holds.
            store->SetInt(keys[n % keys.size()], n);
            ++n;
        }
    }
    fs::remove_all(dir);
}

void RawSqlite(benchmark::State& state, eng::SqliteKeyValueStore::Sync sync) {
    std::string pattern = (fs::temp_directory_path() / "ricochet-bench-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    const char* level = sync == eng::SqliteKeyValueStore::Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    // The same open, checks and pragmas, in the same order, as src/engine/platform/sqlite_kv_store.cpp.
    bool ok = sqlite3_open_v2((dir / "player.db").string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
    }
    ok = ok && exec("PRAGMA quick_check") && exec("PRAGMA journal_mode=WAL") && exec(level) &&
         exec("PRAGMA wal_autocheckpoint=32") && exec("PRAGMA journal_size_limit=262144") &&
         exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)") &&
         sqlite3_prepare_v3(db,
                            "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &set, nullptr) == SQLITE_OK;
    if (!ok) {
        state.SkipWithError("cannot open the database");
    } else {
        std::vector<std::string> keys;
        for (int i = 0; i < 20; ++i) keys.push_back("key" + std::to_string(i));
        int n = 0;
        for (auto _ : state) {
            const std::string& key = keys[n % keys.size()];
            sqlite3_bind_text(set, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(set, 2, n);
            if (sqlite3_step(set) != SQLITE_DONE) state.SkipWithError("write failed");
            sqlite3_reset(set);
            ++n;
        }
    }
    sqlite3_finalize(set);
    sqlite3_close(db);
    fs::remove_all(dir);
}

BENCHMARK_CAPTURE(SetInt, normal, eng::SqliteKeyValueStore::Sync::Normal)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(RawSqlite, normal, eng::SqliteKeyValueStore::Sync::Normal)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// In WAL mode FULL syncs the log at every commit, while NORMAL leaves syncing to checkpoints, so
// these two mostly show the cost of the disk.
BENCHMARK_CAPTURE(SetInt, full, eng::SqliteKeyValueStore::Sync::Full)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(RawSqlite, full, eng::SqliteKeyValueStore::Sync::Full)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
