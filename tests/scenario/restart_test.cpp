// The real program, started twice on one data folder as a player would: the launch scene and
// its logo, Main, the menu once the boss is shown; the built-in player wins stages and loses;
// the log follows the run state by state, and what the second start shows is what the first
// one banked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/data_dir.h"
#include "engine/platform/sqlite_kv_store.h"
#include "flow/player_data/data_system.h"

namespace {

namespace fs = std::filesystem;

struct Played {
    int exitCode = -1;
    std::vector<std::string> lines;
};

class RestartScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ricochet_restart_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // Past the tutorial, so the menu's start begins a run (a store written as the game
        // writes it, with nothing else in it).
        eng::SqliteKeyValueStore::Open(eng::PlayerStorePath((dir / "data").string()))->SetInt(DataKey::teaching, 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    // 20 frames a second keeps the run short in frames.
    Played Play(const std::string& name, int seed, int frames) {
        fs::path log = dir / (name + ".log");
        std::string cmd = std::string("'") + RICOCHET_BINARY + "' --headless --autoplay --dt 0.05 --mute --seed " +
                          std::to_string(seed) + " --frames " + std::to_string(frames) + " --data-dir '" +
                          (dir / "data").string() + "' --log '" + log.string() + "' > /dev/null 2>&1";
        Played p;
        int status = std::system(cmd.c_str());
        p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) p.lines.push_back(line);
        return p;
    }

    fs::path dir;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream s;
    for (auto& l : lines) s << l << "\n";
    return s.str();
}

// The state changes up to and including the first loss.
std::vector<std::string> StatesToTheFirstLoss(const std::vector<std::string>& lines) {
    std::vector<std::string> states;
    const std::string mark = "[info] game state: ";
    for (auto& l : lines)
        if (l.rfind(mark, 0) == 0) {
            states.push_back(l.substr(mark.size()));
            if (states.back() == "Playing -> End") break;
        }
    return states;
}

// The last "N coins banked, best stage S" the player logged.
bool LastBanked(const std::vector<std::string>& lines, int& coins, int& stage) {
    const std::string mark = "autoplayer: ", middle = " coins banked, best stage ";
    bool found = false;
    for (auto& l : lines) {
        size_t at = l.find(mark), mid = l.find(middle);
        if (at == std::string::npos || mid == std::string::npos) continue;
        coins = std::atoi(l.c_str() + at + mark.size());
        stage = std::atoi(l.c_str() + mid + middle.size());
        found = true;
    }
    return found;
}

} // namespace

TEST_F(RestartScenario, TwoStagesWonALossAndTheRecordsKeptAcrossARestart) {
    // Seed 19 wins the first three stages and loses the fourth; 900 frames reach past that
    // loss. (Effects draw from the game's random numbers too, so a change to how many
    // particles an effect makes can move a seed's play.)
    Played first = Play("first", 19, 900);
    ASSERT_EQ(first.exitCode, 0) << Joined(first.lines);
    std::string text = Joined(first.lines);
    EXPECT_LT(text.find("LaunchLogic: loading scene Main"), text.find("game state: None -> Init")) << text;

    const std::vector<std::string> stage = {"Setup -> Start", "Start -> Playing", "Playing -> Next", "Next -> Setup"};
    std::vector<std::string> expected = {"None -> Init", "Init -> Setup"};
    std::vector<std::string> states = StatesToTheFirstLoss(first.lines);
    ASSERT_FALSE(states.empty()) << text;
    ASSERT_EQ(states.back(), "Playing -> End") << "no loss in the first run\n" << text;
    // Every stage won goes Start, Playing, Next and back to Setup without a tap; the lost one
    // ends after Start and Playing.
    const size_t won = (states.size() - expected.size() - 3) / stage.size();
    ASSERT_GE(won, 2u) << text;
    for (size_t i = 0; i < won; ++i) expected.insert(expected.end(), stage.begin(), stage.end());
    expected.insert(expected.end(), {"Setup -> Start", "Start -> Playing", "Playing -> End"});
    EXPECT_EQ(states, expected);

    int coins = 0, best = 0;
    ASSERT_TRUE(LastBanked(first.lines, coins, best)) << text;
    EXPECT_GE(best, int(won) + 1);
    EXPECT_GT(coins, 100) << "a fresh player's 100 coins and the stages' coins";
    // A clean run logs no error line; the store's start-up is information.
    bool storeStarted = false;
    for (auto& l : first.lines) {
        EXPECT_NE(l.rfind("[error]", 0), 0u) << l;
        if (l.find("IAP Init!!!") != std::string::npos) storeStarted = true;
    }
    EXPECT_TRUE(storeStarted) << text;

    // Started again, the menu shows what the first process stored.
    Played second = Play("second", 19, 150);
    ASSERT_EQ(second.exitCode, 0) << Joined(second.lines);
    std::string menu;
    for (auto& l : second.lines)
        if (l.find("autoplayer: start") != std::string::npos) {
            menu = l;
            break;
        }
    EXPECT_NE(menu.find("'Stage " + std::to_string(best) + "'"), std::string::npos) << menu;
    EXPECT_NE(menu.find("'" + std::to_string(coins) + "')"), std::string::npos) << menu;
}
