// Spends and buys coins in the real game, headless with pointer scripts, then starts the game
// again on the same data folder: what was bought must be there, once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/data_dir.h"
#include "engine/platform/sqlite_kv_store.h"
#include "flow/player_data/data_system.h"

namespace {

namespace fs = std::filesystem;

struct ShopRun {
    int exitCode = -1;
    std::string log;
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class ShopRestartScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ricochet_shop_restart_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // A player who has done the tutorial, with some coins to spend.
    void SeedPlayer(int coins) {
        auto store = eng::SqliteKeyValueStore::Open(eng::PlayerStorePath((dir / "data").string()));
        store->SetInt(DataKey::new_player, 1);
        store->SetInt(DataKey::teaching, 1);
        store->SetInt(DataKey::coin, coins);
    }

    int Stored(const char* key) {
        auto store = eng::SqliteKeyValueStore::Open(eng::PlayerStorePath((dir / "data").string()));
        return store->GetInt(key, -1);
    }

    // One process of the game at 20 frames a second on the desktop store, until the script quits.
    ShopRun Play(const std::string& name, const std::string& script) {
        fs::path file = dir / (name + ".txt"), log = dir / (name + ".log");
        std::ofstream(file) << script;
        // RICOCHET_SHOTS=DIR keeps a frame every half second of each session, to look at.
        std::string shots;
        if (const char* out = std::getenv("RICOCHET_SHOTS")) {
            fs::create_directories(fs::path(out) / ("shop_" + name));
            shots = " --shot-every 10 --shots '" + (fs::path(out) / ("shop_" + name)).string() + "'";
        }
        std::string cmd = std::string("'") + RICOCHET_BINARY + "' --headless --scene Main --dt 0.05 --seed 1 --mute" +
                          " --data-dir '" + (dir / "data").string() + "' --script '" + file.string() + "' --log '" +
                          log.string() + "'" + shots + " > /dev/null 2>&1";
        ShopRun run;
        int status = std::system(cmd.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        run.log = text.str();
        return run;
    }

    fs::path dir;
};

// The menu is up 2 s after start. The store confirms a purchase 1.5 s after it began; its
// card's Cancel sits in the middle of the screen, under the progress bar. A stage-1 boss falls
// to a few shells, so the stage is won well before the stage-complete panel is used.
constexpr const char* kFirstSession = R"(3.0 tap-object UI/Menu/Content/Bottom/PowerUp/Button
4.0 tap-object UI/PowerUp/Content/Container/Panel/Rows/ShellCount/PowerUP
5.0 tap-object UI/PowerUp/Content/Container/Panel/Header/Close
6.0 tap-object UI/Menu/Content/Bottom/IAP
7.0 tap-object UI/IAP/Content/Panel/Pack1
9.5 tap-object UI/IAP/Content/Panel/Pack2
10.0 tap 540 1142
11.0 tap-object UI/IAP/Content/Back
12.0 tap-object UI/Menu/Content/Start/Button
13.0 tap 540 1700
13.5 tap 540 1700
14.0 tap 540 1700
14.5 tap 540 1700
15.0 tap 540 1700
15.5 tap 540 1700
16.0 tap 540 1700
16.5 tap 540 1700
17.0 tap 540 1700
17.5 tap 540 1700
18.0 tap 540 1700
18.5 tap 540 1700
19.0 tap 540 1700
19.5 tap 540 1700
20.0 tap 540 1700
24.0 tap-object UI/Game/Content/Complete/Panel/Buttons/PowerUp
25.0 tap-object UI/PowerUp/Content/Container/Panel/Rows/Level/Upgrade
26.0 quit
)";

// After the restart: one more shell upgrade, at the price of level 2.
constexpr const char* kSecondSession = R"(3.0 tap-object UI/Menu/Content/Bottom/PowerUp/Button
4.0 tap-object UI/PowerUp/Content/Container/Panel/Rows/ShellCount/PowerUP
5.0 quit
)";

TEST_F(ShopRestartScenario, PurchasesFromTheMenuThePanelAndTheStoreSurviveARestartOnce) {
    SeedPlayer(1000);

    ShopRun first = Play("first", kFirstSession);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    // The shells upgrade took 80 before the pack's 5000 arrived; the cancelled pack gave nothing.
    EXPECT_NE(first.log.find("purchase of rd_coin: 5000 coins, balance 5920"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("rd_coin_2 failed: UserCancelled"), std::string::npos) << first.log;
    EXPECT_EQ(Count(first.log, " coins, balance "), 1u) << first.log;
    EXPECT_NE(first.log.find("stage won"), std::string::npos) << first.log;

    EXPECT_EQ(Stored(DataKey::single_cannon_shell_count), 2);
    EXPECT_EQ(Stored(DataKey::single_cannon_level), 2) << "bought over the stage-complete panel";
    // The level cost 150 over the panel; the stage banked what the run picked up.
    int coins = Stored(DataKey::coin);
    EXPECT_GE(coins, 5920 - 150);
    EXPECT_LT(coins, 5920 - 150 + 1000);

    ShopRun second = Play("second", kSecondSession);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(Count(second.log, " coins, balance "), 0u) << "the finished purchase came back:\n" << second.log;
    // The game started from what the first session stored: level 2's price, from its balance.
    EXPECT_EQ(Stored(DataKey::single_cannon_shell_count), 3);
    EXPECT_EQ(Stored(DataKey::single_cannon_level), 2);
    EXPECT_EQ(Stored(DataKey::coin), coins - 120);
}

} // namespace
