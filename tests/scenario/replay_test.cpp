// Record and replay on the built program: an autoplayed play from stored player data is
// recorded, replayed to the same state at every state line, and a tampered record says where
// it parts from the play.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <vector>
#include <sstream>
#include <string>

#include "engine/platform/sqlite_kv_store.h"

namespace fs = std::filesystem;

namespace {

// The outcome of one run of the built program. The code stays -1 unless the shell that ran it
// exited normally.
struct Ran {
    int code = -1;
    std::string output;
};

// Gives each test an empty folder of its own and runs the program in it through the shell.
class RecordReplay : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; clearing the folder
        // first drops what an earlier process with the same id left.
        dir = fs::temp_directory_path() / ("ricochet-replay-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Puts args into a shell command unescaped, so paths must go through Quoted, and a caller may
    // add its own input redirection. A run that hangs is ended by timeout after 120 seconds and
    // comes back as code 124, not -1. Each run overwrites output.txt, so the text is read into the
    // result at once.
    Ran Run(const std::string& args) {
        fs::path out = dir / "output.txt";
        std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 '" + std::string(RICOCHET_BINARY) +
                          "' " + args + " >'" + out.string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        Ran r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = Read(out);
        return r;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // For a path within the shell command of Run; the path itself must hold no single quote.
    std::string Quoted(const fs::path& p) const { return "'" + p.string() + "'"; }

    fs::path dir;
};

// Counts lines holding part, not occurrences: a line with it twice adds one.
size_t Lines(const std::string& text, const std::string& part) {
    size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

TEST_F(RecordReplay, AnAutoplayedPlayReplaysToTheSameStateAndATamperedOneSaysWhereItParts) {
    {
        // A returning player: the replay must start from these, not from a new player's data.
        auto store = eng::SqliteKeyValueStore::Open((dir / "data" / "player.db").string());
        // The store is dropped at the end of this block, before the program opens the same
        // database.
        store->SetInt("coin", 4321);
        store->SetInt("single_cannon_level", 3);
        store->SetInt("teaching", 1);
    }
    constexpr int kFrames = 900;
    fs::path rec = dir / "play.rec";
    Ran recorded = Run("--headless --autoplay --seed 11 --frames " + std::to_string(kFrames) + " --data-dir " +
                       Quoted(dir / "data") + " --record " + Quoted(rec));
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    // Kept from before the replay: it is compared with the file afterwards and is the source of
    // the tampered copy.
    std::string text = Read(rec);
    EXPECT_NE(text.find("\nstore coin 4321\n"), std::string::npos) << text.substr(0, 600);
    // For 900 frames that is 900 / 60 + 1 = 16 lines.
    EXPECT_EQ(Lines(text, " state "), size_t(kFrames / 60 + 1)); // every 60 frames and the last
    EXPECT_NE(text.find(" end @" + std::to_string(kFrames) + "\n"), std::string::npos);
    EXPECT_NE(text.find("score="), std::string::npos);
    EXPECT_GT(Lines(text, " down "), 3u) << "the autoplayer's presses are in the record";

    // No seed, frame count or data folder is passed, so the replay depends on the record for them.
    Ran replayed = Run("--headless --replay " + Quoted(rec));
    EXPECT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_EQ(replayed.output.find("diverged"), std::string::npos) << replayed.output;
    EXPECT_EQ(Read(rec), text) << "a replay leaves its record alone";

    // A press in the first half and its release come ten frames late: the play parts from the
    // record after it.
    std::vector<std::pair<long, std::string>> events;
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // An event line ends in " @" and its frame, which becomes the sort key; lines without it
        // go straight to out and so stay ahead of all events.
        size_t at = line.rfind(" @");
        if (at == std::string::npos) out += line + "\n"; // the header
        else events.emplace_back(std::stol(line.substr(at + 2)), line);
    }
    // The loop runs on without a break, so this ends as the last press before frame 450; -1 means
    // none was found.
    long frame = -1;
    for (auto& [f, line] : events)
        if (line.find(" down ") != std::string::npos && f < kFrames / 2) frame = f;
    ASSERT_GT(frame, 0);
    for (auto& [f, line] : events)
        if ((f == frame && line.find(" down ") != std::string::npos) || (f == frame + 1 && line.find(" up ") != std::string::npos)) {
            // A press at frame 200 and its release at 201 move to 210 and 211. The number must
            // change first, as the line's new ending is built from it.
            f += 10;
            line = line.substr(0, line.rfind(" @")) + " @" + std::to_string(f);
        }
    // Puts the moved lines back in frame order; stable, so events of the same frame keep their
    // order.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [f, line] : events) out += line + "\n";
    fs::path bad = dir / "tampered.rec";
    std::ofstream(bad) << out;
    Ran diverged = Run("--headless --replay " + Quoted(bad));
    EXPECT_EQ(diverged.code, 4) << diverged.output;
    size_t at = diverged.output.find("diverged at frame ");
    ASSERT_NE(at, std::string::npos) << diverged.output;
    // Cuts out the rest of that line; with no newline after it, substr stops at the end of the
    // output.
    std::string where = diverged.output.substr(at, diverged.output.find('\n', at) - at);
    // stol stops at the first character after the digits. The reported frame must lie after the
    // press's old frame, where the two plays still agreed.
    EXPECT_GT(std::stol(where.substr(std::string("diverged at frame ").size())), frame) << where;
    EXPECT_NE(where.find("the record has"), std::string::npos) << where;
}

TEST_F(RecordReplay, RecordsFromOtherBuildsAndDamagedOnesAreRefused) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ricochet-record 9\nseed 1\n", "format 9 from a newer build"},
        {"ricochet-record 1\nseed 1\ndt 0.02\nscreen 1080x1920\n0 tap 1 2 @0\n", "unknown action 'tap'"},
    };
    for (auto& [text, message] : cases) {
        fs::path p = dir / "bad.rec";
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the program reads it.
        std::ofstream(p) << text;
        Ran r = Run("--headless --replay " + Quoted(p));
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    }
    Ran missing = Run("--headless --replay " + Quoted(dir / "none.rec"));
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.output.find("cannot read the record"), std::string::npos) << missing.output;
    // The data folder exists and only the record's folder is missing, so the refusal can come from
    // the record alone.
    Ran unwritable = Run("--headless --frames 1 --data-dir " + Quoted(dir / "data") + " --record " +
                         Quoted(dir / "no-such-folder" / "play.rec"));
    EXPECT_EQ(unwritable.code, 2);
    EXPECT_NE(unwritable.output.find("cannot write the record"), std::string::npos) << unwritable.output;
}

} // namespace

// A play with an outside host replays exactly: its messages come from the record, and the
// store's own price list, which the game sends itself again, is not sent a second time.
TEST_F(RecordReplay, APipeHostPlayReplaysExactly) {
    fs::path input = dir / "host.txt";
    std::ofstream(input) << "send AdsManager AdCached 1\n";
    fs::path record = dir / "pipe.rec";
    Ran recorded = Run("--headless --autoplay --mute --seed 5 --frames 300 --host pipe --data-dir " +
                       Quoted(dir / "data") + " --record " + Quoted(record) + " <" + Quoted(input));
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    std::string text = Read(record);
    EXPECT_EQ(Lines(text, "game-host ShopListener Products"), 1u) << text;
    // The trailing space ends the value, so =10 would not match.
    EXPECT_EQ(Lines(text, " host AdsManager AdCached =1 "), 1u) << text;
    // Run without the pipe host and its input file, so the message can only come from the record.
    Ran replayed = Run("--headless --replay " + Quoted(record));
    EXPECT_EQ(replayed.code, 0) << replayed.output;
}
