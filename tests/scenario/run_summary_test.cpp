// The built program's --summary and --runs: an autoplayed run from a player past the tutorial,
// stopped at its first settlement, with figures that hang together.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/sqlite_kv_store.h"

namespace fs = std::filesystem;

TEST(RunSummaryProgram, StopsAtTheFirstSettlementWithFiguresThatAddUp) {
    fs::path dir = fs::temp_directory_path() / ("ricochet-summary-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    eng::SqliteKeyValueStore::Open((dir / "data" / "player.db").string())->SetInt("teaching", 1);
    fs::path summary = dir / "summary.json";
    constexpr int kFrames = 30000;
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 '" + std::string(RICOCHET_BINARY) +
                      "' --headless --autoplay --mute --seed 4 --frames " + std::to_string(kFrames) + " --data-dir '" +
                      (dir / "data").string() + "' --summary '" + summary.string() + "' --runs 1 >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    nlohmann::json s = nlohmann::json::parse(std::ifstream(summary));
    fs::remove_all(dir);

    EXPECT_EQ(s["format"], 1);
    EXPECT_EQ(s["seed"], 4);
    EXPECT_LT(s["frames"].get<long>(), kFrames) << "--runs 1 ends the program at the settlement";
    ASSERT_EQ(s["runs"].size(), 1u);
    const auto& run = s["runs"][0];
    EXPECT_TRUE(run["settled"].get<bool>());
    EXPECT_EQ(run["start_stage"], 1);
    const auto& stages = run["stages"];
    ASSERT_GE(stages.size(), 2u);
    int coins = 0, revives = 0;
    for (size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE(stages[i].dump());
        EXPECT_EQ(stages[i]["stage"], int(i) + 1);
        // Every stage but the last was won, and winning takes shots and time.
        EXPECT_EQ(stages[i]["cleared"].get<bool>(), i + 1 < stages.size());
        if (i + 1 < stages.size()) {
            EXPECT_GE(stages[i]["shells"].get<int>(), 1);
            EXPECT_GT(stages[i]["seconds"].get<double>(), 0.5);
        }
        coins += stages[i]["coins"].get<int>();
        revives += stages[i]["revives"].get<int>();
    }
    EXPECT_EQ(revives, run["revives"].get<int>());
    // The arena's coins are banked; bonus videos may add more.
    EXPECT_GE(run["bank_after"].get<int>() - run["bank_before"].get<int>(), coins);
    EXPECT_GT(run["score"].get<int>(), 0);
}
