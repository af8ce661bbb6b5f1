// Plays the real game headless on the Sandbox scene with a pointer script and reads the
// answers the platform demo logs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string log;
};

// Runs the game at 20 frames a second until the script quits.
GameRun PlaySandbox(const std::string& name, const std::string& script) {
    fs::path dir = fs::temp_directory_path() / ("ricochet_sandbox_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The service buttons are on the Services page, which opens with a notice popup over the
    // middle of the screen; its Cancel button sits here.
    std::ofstream(dir / "script.txt") << "0.00 tap-object SandboxTabs/Services\n0.60 tap 350 1160\n" << script;
    std::string cmd = std::string("'") + RICOCHET_BINARY + "' --headless --scene Sandbox --dt 0.05 --frames 400" +
                      " --seed 1 --mute --data-dir '" + (dir / "data").string() + "' --script '" +
                      (dir / "script.txt").string() + "' --log '" + (dir / "game.log").string() +
                      "' > /dev/null 2>&1";
    GameRun run;
    int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir / "game.log");
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    fs::remove_all(dir);
    return run;
}

struct Case {
    const char* name;
    const char* script;
    std::vector<const char*> expected; // log lines, in this order
    const char* absent;                // a line that must not appear
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SandboxServices : public ::testing::TestWithParam<Case> {};

TEST_P(SandboxServices, AnswersArriveOnScreen) {
    const Case& c = GetParam();
    GameRun run = PlaySandbox(c.name, c.script);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    size_t at = 0;
    for (const char* line : c.expected) {
        size_t found = run.log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << run.log;
        at = found;
    }
    EXPECT_EQ(run.log.find(c.absent), std::string::npos) << run.log;
}

// The video loads 1.5 s after start and runs 5 s; the skip control is at the top right. The
// store opens in 0.5 s and confirms a purchase after 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Sandbox, SandboxServices,
    ::testing::Values(
        Case{"video_watched",
             "2.0 tap-object PlatformDemo/RewardVideo\n8.0 quit\n",
             {"Sandbox services: Reward video: ready", "Overlay: Simulated video",
              "Platform probe: RewardVideoCallback(1)", "Sandbox services: Reward video: completed"},
             "RewardVideoCallback(0)"},
        Case{"video_skipped",
             "2.0 tap-object PlatformDemo/RewardVideo\n3.0 tap 850 140\n3.5 quit\n",
             {"Overlay: Simulated video", "Platform probe: RewardVideoCallback(0)",
              "Sandbox services: Reward video: skipped"},
             "RewardVideoCallback(1)"},
        Case{"video_before_loaded",
             "1.2 tap-object PlatformDemo/RewardVideo\n1.4 quit\n",
             {"Platform probe: RewardVideoCallback(0)", "Sandbox services: Reward video: none loaded"},
             "Overlay: Simulated video"},
        Case{"purchase",
             "1.0 tap-object PlatformDemo/Buy\n4.0 quit\n",
             {"Sandbox services: Purchase: store open, rd_coin $0.99", "Overlay: Simulated store",
              "Sandbox services: Purchase: rd_coin granted"},
             "failed"},
        // The confirmation's Cancel sits inside its card, under the progress bar.
        Case{"purchase_cancelled",
             "1.0 tap-object PlatformDemo/Buy\n2.2 tap 540 1140\n3.5 quit\n",
             {"Overlay: Simulated store", "Sandbox services: Purchase: rd_coin failed (UserCancelled)"},
             "granted"},
        Case{"address",
             "1.0 tap-object PlatformDemo/OpenAddress\n1.0 tap-object PlatformDemo/Sound\n1.5 quit\n",
             {"Sandbox services: Address: logged", "Sandbox services: Sound: playing"},
             "Address: refused"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
