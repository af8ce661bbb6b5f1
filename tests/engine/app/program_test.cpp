// The built program as a user runs it: exit codes and the messages that go with them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Result {
    int code = -1;
    std::string output; // standard output and error
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ricochet-program-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }

    // Runs the program with arguments (already quoted as needed) under a time limit.
    Result Run(const std::string& args, const std::string& env = "") {
        fs::path out = dir / "output.txt";
        std::string cmd = env + " timeout 120 '" + std::string(RICOCHET_BINARY) + "' " + args + " >'" +
                          out.string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        r.output = ss.str();
        return r;
    }

    std::string DataDir() const { return "--data-dir '" + (dir / "data").string() + "'"; }

    fs::path dir;
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(Program, CommandLinesAndTheirExitCodes) {
    Write("a-file", "not a folder");
    std::string file = "'" + (dir / "a-file").string() + "'";
    // A home whose default data folder is a file: play goes on in memory, reported once.
    fs::create_directories(dir / "home" / ".local" / "share");
    Write("home/.local/share/ricochet", "not a folder");
    std::string badHome = "HOME='" + (dir / "home").string() + "' XDG_DATA_HOME=";
    struct Case {
        std::string args, env;
        int code;
        std::string message; // must appear exactly once
    };
    const std::vector<Case> cases = {
        {"--headless --frames 3 " + DataDir(), "", 0, ""},
        {"--help", "", 0, "--lang CODE"},
        {"--frames x", "", 2, "bad value for --frames: 'x'"},
        {"--frames 99999999999999999999", "", 2, "bad value for --frames"},
        {"--screen 1080x1920x5", "", 2, "bad value for --screen"},
        {"--shot-every 4294967296", "", 2, "bad value for --shot-every"},
        {"--headless --frames 3 " + DataDir() + " --shots " + file + "/frames", "", 2, "given to --shots"},
        {"--headless --frames 3 --data-dir " + file, "", 2, "given to --data-dir"},
        {"--headless --frames 3", badHome, 0, "cannot be created"},
        {"--headless --frames 3 " + DataDir() + " --script '" + (dir / "missing.txt").string() + "'", "", 2,
         "cannot read the script"},
        // A window on a driver that shows nothing would run unseen until killed.
        {DataDir(), "SDL_VIDEODRIVER=offscreen", 1, "no display found; use --headless"},
        {DataDir() + " --frames 5", "SDL_VIDEODRIVER=offscreen", 1, "apply to headless runs only"},
        // Edges of the names given: each is one line and exit 2, before any play.
        {"--headless --frames 3 " + DataDir() + " --content '" + (dir / "nowhere").string() + "'", "", 2,
         "given to --content: no such folder"},
        {"--headless --frames 3 --data-dir ''", "", 2, "bad value for --data-dir"},
        {"--headless --frames 3 " + DataDir() + " --shots ''", "", 2, "bad value for --shots"},
        {"--headless --frames 3 " + DataDir() + " --scene ''", "", 2, "bad value for --scene"},
        {"--headless --frames 3 " + DataDir() + " --log /dev/full", "", 2, "given to --log"},
        {"--headless --frames 3 " + DataDir() + " --log /dev/null", "", 0, ""},
        {"--headless --frames 3 " + DataDir() + " --log '" + dir.string() + "'", "", 2, "is a folder"},
        {"--headless --frames 3 " + DataDir() + " --script '" + dir.string() + "'", "", 2, "is a folder"},
        {"--headless --frames 3 " + DataDir() + " --summary /dev/null", "", 2, "given to --summary"},
        {"--headless --frames 3 " + DataDir() + " --record /dev/null", "", 2, "given to --record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = Run(c.args, c.env);
        EXPECT_EQ(r.code, c.code) << r.output;
        if (!c.message.empty()) {
            EXPECT_EQ(Count(r.output, c.message), 1u) << r.output;
        }
    }
}

TEST_F(Program, WithNoDisplayTheFirstLineSaysToRunHeadless) {
    // As a user's shell without a desktop: no display named, SDL left to find its own drivers.
    Result r = Run(DataDir(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER");
    EXPECT_EQ(r.code, 1) << r.output;
    const std::string first = r.output.substr(0, r.output.find('\n'));
    EXPECT_NE(first.find("no display found; use --headless"), std::string::npos) << r.output;
    EXPECT_EQ(Count(r.output, "no display found"), 1u) << r.output;
}

TEST_F(Program, ShotsGoIntoAFolderItMakes) {
    fs::path shots = dir / "new" / "frames";
    Result r = Run("--headless --frames 2 --screen 108x192 " + DataDir() + " --shots '" + shots.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(shots / "frame_000000.png"));
    EXPECT_TRUE(fs::exists(shots / "frame_000001.png"));
}

// The pointer-script examples in the content guide run as it says they do.
TEST_F(Program, ContentGuidePointerScriptsRunAsDocumented) {
    std::ifstream in(fs::path(RICOCHET_CONTENT_DIR).parent_path() / "docs" / "CONTENT.md");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string doc = ss.str();
    size_t begin = doc.find("## Pointer scripts");
    ASSERT_NE(begin, std::string::npos);
    size_t end = doc.find("\n## ", begin + 1);
    std::string section = doc.substr(begin, end - begin);
    std::vector<std::string> blocks;
    for (size_t open = section.find("```\n"); open != std::string::npos;) {
        size_t close = section.find("```", open + 4);
        if (close == std::string::npos) break;
        blocks.push_back(section.substr(open + 4, close - open - 4));
        open = section.find("```\n", close + 3);
    }
    // A script that runs through, then a failing script and the error it stops with.
    ASSERT_EQ(blocks.size(), 3u) << section;
    std::string run = "--headless --scene Sandbox --dt 0.05 --frames 400 " + DataDir() + " --script ";

    Result ok = Run(run + "'" + Write("ok.txt", blocks[0]).string() + "'");
    EXPECT_EQ(ok.code, 0) << ok.output;

    Result covered = Run(run + "'" + Write("covered.txt", blocks[1]).string() + "'");
    EXPECT_EQ(covered.code, 3) << covered.output;
    std::string error = blocks[2].substr(0, blocks[2].find_last_not_of('\n') + 1);
    EXPECT_NE(covered.output.find(error), std::string::npos) << covered.output;
}

// What the game keeps in the data folder may be anything by the next start: a folder or a
// FIFO in a file's place once aborted or blocked every start. Each is reported and played past.
TEST_F(Program, AFolderOrFifoInTheDataFolderNeitherBlocksNorAborts) {
    struct Case {
        const char* file;
        bool fifo;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"store_unfinished.json", false, "store_unfinished.json' is a folder"},
        {"store_unfinished.json", true, "store_unfinished.json' is a FIFO"},
        {"analytics.jsonl", true, "analytics.jsonl' is a FIFO"},
        {"player.db", true, "player.db is a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.fifo ? " FIFO" : " folder"));
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        fs::path place = dir / "data" / c.file;
        if (c.fifo) ASSERT_EQ(mkfifo(place.c_str(), 0600), 0);
        else fs::create_directories(place / "inside");
        Result r = Run("--headless --frames 300 " + DataDir());
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(Count(r.output, c.message), 1u) << r.output;
    }
}

// Stopping a headless run by a signal closes the store as quitting does and reports the signal.
TEST_F(Program, SignalsEndAHeadlessRunCleanly) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        fs::path data = dir / ("data-" + std::to_string(sig));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::freopen("/dev/null", "w", stderr);
            execl(RICOCHET_BINARY, RICOCHET_BINARY, "--headless", "--data-dir", data.c_str(), (char*)nullptr);
            _exit(127);
        }
        // The store file appears once the program is past installing its handlers.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(data / "player.db") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        for (const char* left : {"player.db-journal", "player.db-wal"})
            EXPECT_FALSE(fs::exists(data / left)) << left;
    }
}

} // namespace
