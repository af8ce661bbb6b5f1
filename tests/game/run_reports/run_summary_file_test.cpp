#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "flow/player_data/game_system.h"
#include "game/run_reports/run_summary.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RunSummaryFile : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameSystem::Reset();
        dir = fs::temp_directory_path() / ("ricochet-summary-file-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        GameSystem::Reset();
        fs::remove_all(dir);
        EngineFixture::TearDown();
    }
    RunSummary* Place(const fs::path& file) {
        auto* summary = world().CreateObject("RunSummary")->AddComponent<RunSummary>();
        summary->Setup(file.string(), 0, 7);
        return summary;
    }
    // One run from the menu to its settlement, a few frames per state.
    void PlayRun(int stages) {
        GameSystem::SetLevel(1);
        for (GameState s : {GameState::Setup, GameState::Playing}) {
            GameSystem::SetState(s);
            Step(2);
        }
        for (int i = 1; i < stages; ++i) {
            GameSystem::SetLevel(i + 1);
            GameSystem::SetState(GameState::Next);
            Step(2);
            GameSystem::SetState(GameState::Playing);
            Step(2);
        }
        GameSystem::SetState(GameState::Settlement);
        Step(2);
        GameSystem::SetState(GameState::None);
        Step(1);
    }

    fs::path dir;
};

} // namespace

// Runs that are over are appended and never written again; the file is one JSON document after
// every write, a run in progress included. Rewriting every run at every change of state once
// wrote 23.6 GB over a long play.
TEST_F(RunSummaryFile, AppendsEachRunAndStaysOneDocument) {
    fs::path file = dir / "summary.json";
    Place(file);
    std::string before = ReadAll(file);
    EXPECT_EQ(nlohmann::json::parse(before)["runs"].size(), 0u);
    for (int run = 1; run <= 4; ++run) {
        PlayRun(run);
        std::string now = ReadAll(file);
        nlohmann::json j = nlohmann::json::parse(now);
        ASSERT_EQ(j["runs"].size(), size_t(run));
        EXPECT_EQ(j["runs"].back()["stages"].size(), size_t(run));
        EXPECT_TRUE(j["runs"].back()["settled"].get<bool>());
        EXPECT_EQ(j["seed"], 7);
        // What the earlier runs wrote stays as it was, byte for byte.
        size_t kept = before.rfind("],\n \"before_runs\"");
        ASSERT_NE(kept, std::string::npos) << before;
        EXPECT_EQ(now.compare(0, kept, before, 0, kept), 0) << before << "\n---\n" << now;
        before = now;
    }
    // A run in progress is in the file too, and a shorter ending leaves only blanks behind.
    GameSystem::SetLevel(1);
    GameSystem::SetState(GameState::Setup);
    Step(2);
    nlohmann::json j = nlohmann::json::parse(ReadAll(file));
    ASSERT_EQ(j["runs"].size(), 5u);
    EXPECT_FALSE(j["runs"].back()["settled"].get<bool>());
}

// The file is written where it is: a link stays a link, and anything but a regular file is
// refused (as root, renaming over a device node replaced the device).
TEST_F(RunSummaryFile, WritesThroughALinkAndRefusesWhatIsNotAFile) {
    fs::path target = dir / "real.json";
    std::ofstream(target) << "old";
    fs::create_symlink(target, dir / "link.json");
    Place(dir / "link.json");
    PlayRun(1);
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(nlohmann::json::parse(ReadAll(target))["runs"].size(), 1u);

    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    eng::LogCapture log;
    Place(dir / "fifo.json");
    PlayRun(1);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "is a FIFO, not a regular file"), 1);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.json"));
}
