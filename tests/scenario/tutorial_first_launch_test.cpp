// The program itself, twice on one data folder: a new player's first launch is the tutorial,
// which the built-in player finishes to the menu and into a run; the second launch goes
// straight from the menu's start into a run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string RunGame(const fs::path& dir, int frames, const char* name) {
    const fs::path log = dir / (std::string(name) + ".log");
    std::string cmd = std::string("'") + RICOCHET_BINARY + "' --headless --autoplay --seed 3 --mute --dt 0.05" +
                      " --frames " + std::to_string(frames) + " --data-dir '" + (dir / "data").string() +
                      "' --log '" + log.string() + "' > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": " << cmd;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Offset of a line in the log, or npos.
size_t At(const std::string& log, const std::string& line, size_t from = 0) { return log.find(line, from); }

TEST(TutorialFirstLaunch, TheTutorialRunsOnceThenTheMenuStartsRuns) {
    fs::path dir = fs::temp_directory_path() / ("ricochet_tutorial_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // About 60 seconds: the start-up, the whole tutorial, the menu, the first run's set-up.
    const std::string first = RunGame(dir, 1200, "first");
    const size_t began = At(first, "tutorial: began");
    ASSERT_NE(began, std::string::npos) << first.substr(first.size() > 3000 ? first.size() - 3000 : 0);
    const size_t done = At(first, "tutorial: done", began);
    ASSERT_NE(done, std::string::npos) << "the tutorial was not finished";
    EXPECT_EQ(At(first, "game state: Init -> Setup"), At(first, "game state: Init -> Setup", done))
        << "a run was set up before the tutorial ended";
    EXPECT_NE(At(first, "game state: Init -> Setup", done), std::string::npos) << "no run after the tutorial";

    const std::string second = RunGame(dir, 200, "second");
    EXPECT_EQ(At(second, "tutorial: began"), std::string::npos);
    EXPECT_NE(At(second, "game state: Init -> Setup"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
