// The built game started on a damaged phone: a player store with values no play could
// have written, and game data whose main scene cannot load. The program must start, play on
// with safe values (logged), stay within memory and end; or say it cannot go on.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/data_dir.h"
#include "engine/platform/sqlite_kv_store.h"
#include "flow/player_data/data_system.h"

namespace fs = std::filesystem;

namespace {

struct HostileRun {
    int code = -1;        // -1: killed at the time limit
    long peakKb = 0;      // the child's largest resident set
    std::string output;   // standard output and error
};

// Runs the program headless with the arguments; kills it after limitSeconds.
HostileRun RunHostile(const std::vector<std::string>& args, const fs::path& out, int limitSeconds) {
    std::vector<std::string> argv = {RICOCHET_BINARY, "--headless", "--mute", "--seed", "1"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The runs start from several threads at once: everything the child needs is made before
    // the fork, since a child of a threaded process may only make async-signal-safe calls
    // (setenv or malloc there can wait for ever on a lock another thread held).
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::string_view v(*e); !v.starts_with("SDL_VIDEODRIVER=") && !v.starts_with("SDL_AUDIODRIVER="))
            env.emplace_back(v);
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fd, 1); // dup2 clears close-on-exec on the copies
        ::dup2(fd, 2);
        ::execve(cargs[0], cargs.data(), cenv.data());
        ::_exit(127);
    }
    if (fd >= 0) ::close(fd);
    HostileRun r;
    int status = 0;
    rusage usage{};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1 && WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.peakKb = usage.ru_maxrss;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
}

class HostileStart : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ricochet-hostile-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

const char* const kEveryStoredKey[] = {
    DataKey::teaching, DataKey::coin, DataKey::stage, DataKey::using_cannon, DataKey::score,
    DataKey::play_count, DataKey::bgm_switch, DataKey::sfx_switch, DataKey::haptic_switch, DataKey::gift,
    DataKey::shell_count, DataKey::single_cannon_unlock, DataKey::single_cannon_level,
    DataKey::single_cannon_shell_count, DataKey::single_cannon_fire_rate_level,
    DataKey::single_cannon_shield_level, DataKey::get_item_chance, DataKey::item_boom_level,
    DataKey::item_shellrecover_level,
};

TEST_F(HostileStart, StoredValuesOutOfRangeAreClampedAndPlayGoesOn) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored; // besides a returning, taught player
        std::string logged; // a clamp line that must be in the log
    };
    std::vector<std::pair<std::string, int>> allMin, allMax;
    for (const char* key : kEveryStoredKey) {
        allMin.emplace_back(key, INT_MIN);
        allMax.emplace_back(key, INT_MAX);
    }
    const std::vector<Case> cases = {
        {"stage", {{DataKey::stage, INT_MAX}}, "\"stage\" = 2147483647 is outside 1..99999; using 99999"},
        {"shield", {{DataKey::single_cannon_shield_level, INT_MAX}}, "\"single_cannon_shield_level\" = 2147483647"},
        {"shells", {{DataKey::shell_count, INT_MAX}}, "\"shell_count\" = 2147483647 is outside 0..999"},
        {"coin", {{DataKey::coin, INT_MAX - 3}}, "\"coin\" = 2147483644 is outside 0..999999999"},
        {"all-min", allMin, "\"play_count\" = -2147483648 is outside 0..999999999; using 0"},
        {"all-max", allMax, "\"gift\" = 2147483647 is outside 0..999999999; using 999999999"},
    };
    // In parallel: each is a whole start-up and some play under the sanitizers.
    std::vector<std::future<HostileRun>> runs;
    for (const Case& c : cases) {
        fs::path data = dir / c.name;
        fs::create_directories(data);
        {
            auto store = eng::SqliteKeyValueStore::Open(eng::PlayerStorePath(data.string()));
            store->SetInt(DataKey::new_player, 1);
            store->SetInt(DataKey::teaching, 1);
            for (auto& [key, value] : c.stored) store->SetInt(key, value);
        }
        std::vector<std::string> args = {"--autoplay", "--dt", "0.05", "--frames", "900", "--data-dir", data.string()};
        runs.push_back(std::async(std::launch::async, RunHostile, args, dir / (std::string(c.name) + ".log"), 240));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        HostileRun r = runs[i].get();
        EXPECT_EQ(r.code, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
        // The sanitizer build's own overhead is a few hundred MB; the stored values add nothing.
        EXPECT_LT(r.peakKb, 1024 * 1024) << "peak resident set in kB";
        EXPECT_NE(r.output.find(cases[i].logged), std::string::npos) << r.output.substr(0, 4000);
        // Play went on: the arena was entered.
        EXPECT_NE(r.output.find("game state: "), std::string::npos);
    }
}

// Game data whose main scene cannot load: one error line, and a headless run stops with its
// own exit code instead of idling on the logo and reporting success.
TEST_F(HostileStart, AMainSceneThatCannotLoadStopsAHeadlessRunWithItsExitCode) {
    fs::path content = dir / "content";
    fs::copy(RICOCHET_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "scenes" / "Main.json") << R"({"objects": [{"name": "Broken")"; // cut short
    HostileRun r = RunHostile({"--frames", "600", "--content", content.string(), "--data-dir", (dir / "data").string()},
                    dir / "broken.log", 120);
    EXPECT_EQ(r.code, 5) << r.output;
    EXPECT_NE(r.output.find("The scene 'Main' could not be loaded; the game stays on 'Launch' and the run stops"),
              std::string::npos)
        << r.output;
}

} // namespace
