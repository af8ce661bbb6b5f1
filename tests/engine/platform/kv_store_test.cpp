#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/reopening_kv_store.h"
#include "engine/platform/sqlite_kv_store.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A fresh folder under the system temp folder, removed with everything in it.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer of our
        // own. It also creates the folder, open to its owner alone.
        std::string pattern = (fs::temp_directory_path() / "ricochet-kv-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing, since an exception leaving
        // a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, so comparing with known non-empty contents also proves that the file exists.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any earlier contents. The stream is a temporary, so it is flushed and closed by the end
// of the statement and the bytes can be read back at once.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Runs SQL on a file directly, as another program (or a damaged disk) would.
void RawExec(const std::string& path, const std::string& sql) {
    // A failed ASSERT returns from this helper alone; the calling test carries on with the failure
    // recorded.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    // The message was allocated by SQLite and must go back through sqlite3_free, which accepts the
    // null left by a successful run.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Directory order is unspecified, so callers must not expect the database to come before its side
// files.
std::vector<fs::path> AsideFiles(const TempDir& dir) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(e.path());
    return found;
}

// ---- Behaviour shared by every implementation ----

template <class T> struct StoreMaker;
template <> struct StoreMaker<MemoryKeyValueStore> {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryKeyValueStore>(); }
};
// The folder belongs to the maker, so it lasts as long as the maker does and a store from Make()
// must be gone before it.
template <> struct StoreMaker<SqliteKeyValueStore> {
    TempDir dir;
    std::unique_ptr<KeyValueStore> Make() { return SqliteKeyValueStore::TryOpen(dir.File("player.db")); }
};

template <class T> class KeyValueStoreTest : public ::testing::Test {
protected:
    // Declared before the store on purpose: members are built in this order and destroyed in
    // reverse, so the database is closed before its folder is deleted.
    StoreMaker<T> maker;
    std::unique_ptr<KeyValueStore> store = maker.Make();
};

using Implementations = ::testing::Types<MemoryKeyValueStore, SqliteKeyValueStore>;
// Instantiates every TYPED_TEST of this suite once for each type in the list.
TYPED_TEST_SUITE(KeyValueStoreTest, Implementations);

// The defaults passed to GetInt differ from the stored values, so a returned default cannot pass
// for a real hit. The log is captured from the start because none of these steps may report
// anything.
TYPED_TEST(KeyValueStoreTest, GetSetHasDelete) {
    LogCapture log;
    KeyValueStore& s = *this->store;
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("coins", 7), 7);

    // The second write must replace the first. INT_MIN and INT_MAX cover the ends of the range,
    // and the stored 0 must be told apart from a missing key, which would give 7.
    s.SetInt("coins", 120);
    s.SetInt("coins", 150);
    s.SetInt("low", INT_MIN);
    s.SetInt("high", INT_MAX);
    s.SetInt("zero", 0);
    EXPECT_TRUE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("coins", 7), 150);
    EXPECT_EQ(s.GetInt("low", 7), INT_MIN);
    EXPECT_EQ(s.GetInt("high", 7), INT_MAX);
    EXPECT_TRUE(s.HasKey("zero"));
    EXPECT_EQ(s.GetInt("zero", 7), 0);

    // A key that would break SQL built by splicing strings is just a key.
    const std::string nasty = "a'); DROP TABLE kv; --";
    s.SetInt(nasty, 3);
    EXPECT_EQ(s.GetInt(nasty, 0), 3);
    EXPECT_EQ(s.GetInt("coins", 0), 150);

    s.DeleteKey("coins");
    // Deleting a key that was never set is allowed and changes nothing.
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("coins", -1), -1);
    EXPECT_TRUE(s.HasKey("low"));
    // Comparing the whole map also catches leftovers, such as a coins row that GetInt no longer
    // shows.
    const std::map<std::string, int> all{{"low", INT_MIN}, {"high", INT_MAX}, {"zero", 0}, {nasty, 3}};
    EXPECT_EQ(s.Entries(), all);

    s.DeleteAll();
    EXPECT_TRUE(s.Entries().empty());
    for (const char* k : {"low", "high", "zero"}) EXPECT_FALSE(s.HasKey(k)) << k;
    // Emptying the store must leave it usable, so one more write and read follow.
    s.SetInt("coins", 5);
    EXPECT_EQ(s.GetInt("coins", 0), 5);
    EXPECT_TRUE(log.lines().empty());
}

// Store() gives access to one process-wide store, and SetStore(nullptr) puts an empty memory store
// there. The test starts and ends with that call so that its own state does not reach other tests.
TEST(KeyValueStoreGlobal, DefaultsToMemoryAndCanBeReplaced) {
    SetStore(nullptr);
    EXPECT_NE(dynamic_cast<MemoryKeyValueStore*>(&Store()), nullptr);
    Store().SetInt("a", 1);

    TempDir dir;
    SetStore(SqliteKeyValueStore::Open(dir.File("player.db")));
    EXPECT_NE(dynamic_cast<SqliteKeyValueStore*>(&Store()), nullptr);
    EXPECT_FALSE(Store().HasKey("a"));

    // Replaces the SQLite store while its folder still exists. The key written to the first memory
    // store must stay absent, which shows that a new store is made and the old one is not brought
    // back.
    SetStore(nullptr);
    EXPECT_FALSE(Store().HasKey("a"));
}

// ---- The SQLite file ----

TEST(SqliteKeyValueStore, ValuesSurviveReopen) {
    // Each inner scope closes the store before the next opening, so the values checked come from
    // the file and not from the memory of a live object. An overwrite, a single delete and a full
    // delete must all last.
    TempDir dir;
    std::string path = dir.File("player.db");
    {
        auto s = SqliteKeyValueStore::TryOpen(path);
        ASSERT_TRUE(s);
        s->SetInt("stage", 12);
        s->SetInt("gone", 1);
        s->SetInt("coins", 10);
        s->SetInt("coins", -40);
        s->DeleteKey("gone");
    }
    {
        auto s = SqliteKeyValueStore::TryOpen(path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetInt("stage", 0), 12);
        EXPECT_EQ(s->GetInt("coins", 0), -40);
        EXPECT_FALSE(s->HasKey("gone"));
        s->DeleteAll();
    }
    auto s = SqliteKeyValueStore::TryOpen(path);
    EXPECT_FALSE(s->HasKey("stage"));
    EXPECT_TRUE(s->IntegrityOk());
}

// Builds a valid store holding enough rows to span many pages.
void MakeBigStore(const std::string& path) {
    // This opening creates the kv table. The returned pointer is a temporary, so the store is
    // closed again before the rows are inserted below.
    ASSERT_TRUE(SqliteKeyValueStore::TryOpen(path));
    // The recursion counts from 0 to 2999, giving 3000 rows from 'entry-0' to 'entry-2999'. One
    // statement is one transaction, which is far quicker than 3000 separate writes.
    RawExec(path, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                  "INSERT INTO kv SELECT 'entry-' || i, i FROM n");
}

// Each case damages the file differently, but the result must be the same: the old bytes kept
// under another name, one error logged, and an empty store that works at the usual path.
TEST(SqliteKeyValueStore, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& p) { WriteBytes(p, std::string(5000, '\x5a') + "not a database"); }},
        {"valid file truncated to half",
         [](const std::string& p) {
             MakeBigStore(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"valid header, page damaged",
         [](const std::string& p) {
             MakeBigStore(p);
             std::string bytes = ReadBytes(p);
             // Overwrites offsets 12288 to 14287. The header at offset 0 stays intact, so looking
             // at the first bytes is not enough to notice this damage.
             for (size_t i = 4096 * 3; i < 4096 * 3 + 2000; ++i) bytes[i] = '\xff';
             WriteBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.File("player.db");
        c.damage(path);
        // A stray log beside it must go too, or it would be replayed into the new file.
        WriteBytes(path + "-wal", "stale log");
        // Taken before the store touches the file, to prove later that it was moved without any
        // change.
        std::string damagedBytes = ReadBytes(path);

        // Capturing starts after the damage is done, so the openings made by MakeBigStore are not
        // counted.
        LogCapture log;
        auto s = SqliteKeyValueStore::TryOpen(path);
        ASSERT_TRUE(s);
        auto aside = AsideFiles(dir);
        ASSERT_GE(aside.size(), 2u);  // the file and its -wal (and -shm when there was one)
        fs::path movedDb = aside[0];
        // The moved names share one beginning and the side files only add to it, so the shortest
        // name is the database itself.
        for (auto& a : aside)
            if (a.string().size() < movedDb.string().size()) movedDb = a;
        EXPECT_EQ(ReadBytes(movedDb), damagedBytes);
        EXPECT_EQ(ReadBytes(movedDb.string() + "-wal"), "stale log");
        // A single line in total, with one match for each path, means that the same message names
        // both the original place and the new one.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, path), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, movedDb.string()), 1);

        EXPECT_FALSE(s->HasKey("entry-1"));
        EXPECT_TRUE(s->IntegrityOk());
        s->SetInt("coins", 9);
        // Closes the first connection before the second opens. Assigning directly would open the
        // new store while the old one was still alive.
        s.reset();
        s = SqliteKeyValueStore::TryOpen(path);
        EXPECT_EQ(s->GetInt("coins", 0), 9);
        // Still one line: the new file opens without being reported as damaged.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(SqliteKeyValueStore, UnusablePlaceFallsBackToMemory) {
    TempDir dir;
    // The folder does not exist: there is nothing to move aside and nowhere to write.
    std::string path = dir.File("missing/player.db");
    LogCapture log;
    auto s = SqliteKeyValueStore::Open(path);
    ASSERT_NE(dynamic_cast<ReopeningKeyValueStore*>(s.get()), nullptr);
    EXPECT_GE(log.Count(LogLevel::Error, path), 1);
    s->SetInt("coins", 3);
    EXPECT_EQ(s->GetInt("coins", 0), 3);
    EXPECT_FALSE(fs::exists(dir.path / "missing"));

    // Something that cannot be opened but is not a damaged store (here a folder) is left
    // where it is: only a file SQLite calls damaged is moved aside.
    std::string folder = dir.File("player.db");
    fs::create_directories(folder);
    WriteBytes(folder + "/keep", "x");
    s = SqliteKeyValueStore::Open(folder);
    ASSERT_NE(dynamic_cast<ReopeningKeyValueStore*>(s.get()), nullptr);
    EXPECT_TRUE(AsideFiles(dir).empty());
    EXPECT_EQ(ReadBytes(folder + "/keep"), "x");

    // A FIFO is not even opened: reading it would wait for a writer for ever.
    std::string fifo = dir.File("fifo.db");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    s = SqliteKeyValueStore::Open(fifo);
    EXPECT_EQ(log.Count(LogLevel::Error, "a FIFO, not a regular file"), 1);
    s->SetInt("coins", 4);
    EXPECT_EQ(s->GetInt("coins", 0), 4);
}

// A store that cannot be opened at the start (here its folder is gone, as when there is no
// room for the files it needs) is tried again while playing; once it opens, what was played
// meanwhile is saved, with one warning, and the store works from the file from then on.
TEST(SqliteKeyValueStore, AStoreThatCannotOpenAtTheStartIsSavedOnceItCan) {
    TempDir dir;
    std::string path = dir.File("later/player.db");
    LogCapture log;
    auto s = SqliteKeyValueStore::Open(path);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    s->SetInt("coins", 40);
    s->SetInt("gone", 1);
    s->DeleteKey("gone");
    s->Tick(ReopeningKeyValueStore::kRetrySeconds + 0.1f);
    EXPECT_FALSE(dynamic_cast<ReopeningKeyValueStore&>(*s).opened());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "a retry that fails again says nothing";

    fs::create_directories(dir.path / "later");
    s->Tick(0.5f);
    EXPECT_FALSE(fs::exists(path)) << "retries wait their interval";
    s->Tick(ReopeningKeyValueStore::kRetrySeconds);
    EXPECT_TRUE(dynamic_cast<ReopeningKeyValueStore&>(*s).opened());
    EXPECT_EQ(log.Count(LogLevel::Warning, "opened now"), 1);
    s->SetInt("stage", 3);
    s.reset();
    auto file = SqliteKeyValueStore::TryOpen(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Entries(), (std::map<std::string, int>{{"coins", 40}, {"stage", 3}}));

    // Values the play never saw (the file could not be read at its start) are not written over.
    ReopeningKeyValueStore fresh(
        path, [&]() -> std::unique_ptr<KeyValueStore> { return SqliteKeyValueStore::TryOpen(path); }, {}, false);
    fresh.SetInt("coins", 1);
    fresh.Tick(ReopeningKeyValueStore::kRetrySeconds);
    EXPECT_EQ(fresh.GetInt("coins", 0), 40);
    EXPECT_EQ(log.Count(LogLevel::Error, "did not start from"), 1);
}

TEST(SqliteKeyValueStore, NonIntegerValueGivesDefaultWithWarning) {
    TempDir dir;
    std::string path = dir.File("player.db");
    // Opened just to create the table; the result is dropped, which closes the store before
    // RawExec writes to the file.
    SqliteKeyValueStore::TryOpen(path);
    // Integer affinity converts a value only when nothing is lost, so 'abc' stays text and 2.5
    // stays a fraction. The huge value is 2 to the power 40, a valid SQLite integer that does not
    // fit a 32-bit int.
    RawExec(path,
            "INSERT INTO kv VALUES('word', 'abc'), ('fraction', 2.5), ('huge', 1099511627776), "
            "('blob', x'0102'), ('numeric text', '42')");
    auto s = SqliteKeyValueStore::TryOpen(path);
    ASSERT_TRUE(s);
    LogCapture log;
    for (const char* key : {"word", "fraction", "huge", "blob"}) {
        EXPECT_EQ(s->GetInt(key, -5), -5) << key;
        // The key is searched for within quotes, as the warning prints it. One match per key shows
        // that each bad value is reported by name.
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("'") + key + "'"), 1) << key;
    }
    // The column's integer affinity already turned this text into a number.
    EXPECT_EQ(s->GetInt("numeric text", -5), 42);
    // Four bad values gave four warnings, so the converted text added none.
    EXPECT_EQ(log.lines().size(), 4u);
}

// Acknowledged writes must survive the process being killed at any moment: a child writes
// increasing keys and reports each one after SetInt returns; the parent kills it at random
// and checks the file and every acknowledged key.
TEST(SqliteKeyValueStore, AcknowledgedWritesSurviveKill) {
    TempDir dir;
    std::string path = dir.File("player.db");
    // A fixed seed repeats the same delays on each run, though the scheduler still varies where a
    // kill lands.
    Random::Seed(20240611);
    const int rounds = 250;
    // The first key of the coming round. Keys continue across rounds, so the file grows and older
    // rows go through many later kills.
    int next = 0;
    int roundsWithWrites = 0;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int start = next;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Only SQLite and plain system calls here: the child never returns into the test.
            close(fds[0]);
            auto store = SqliteKeyValueStore::TryOpen(path);
            if (!store) _exit(3);
            // No end condition: this loop runs until the parent's signal arrives.
            for (int i = start;; ++i) {
                store->SetInt("k" + std::to_string(i), i);
                // Sent after SetInt has returned, so a number in the pipe means that the store
                // accepted that write. A write this small to a pipe is not split, so the reader
                // gets whole numbers.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // The parent must give up its own write end. Otherwise read would wait forever after the
        // child's death, because the pipe would still have a writer.
        close(fds[1]);
        // Wait for the first acknowledged write, so the kill lands among writes even on a
        // busy machine.
        int first = -1;
        ASSERT_EQ(read(fds[0], &first, sizeof first), ssize_t(sizeof first)) << "writer failed to open the store";
        // Waits between 0.5 and 10 milliseconds.
        usleep(static_cast<useconds_t>(Random::Range(500, 10000)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that ended through _exit(3) or _exit(4) was not killed, so the round would prove
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

        std::vector<int> acked{first};
        // The pipe keeps what the child sent before dying. Reading ends when it is empty and the
        // dead child's write end is closed.
        int value;
        while (read(fds[0], &value, sizeof value) == sizeof value) acked.push_back(value);
        close(fds[0]);

        // This opening has to recover whatever the killed writer left in the log.
        auto store = SqliteKeyValueStore::TryOpen(path);
        ASSERT_TRUE(store) << "round " << round;
        ASSERT_TRUE(store->IntegrityOk()) << "round " << round;
        for (int i : acked)
            ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i) << "round " << round;
        if (!acked.empty()) {
            ++roundsWithWrites;
            // The child may have stored one more key than it reported. The next round writes that
            // key again with the same value, since key k5 holds 5 whoever writes it.
            next = acked.back() + 1;
        }
    }
    // Checks all rounds together: a key acknowledged early must not have been lost by a later kill
    // or recovery.
    auto store = SqliteKeyValueStore::TryOpen(path);
    for (int i = 0; i < next; ++i) ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i);
    // Most kills must land while writing, not while the child is still opening the file.
    EXPECT_GT(roundsWithWrites, rounds / 2);
}

// A save is written as one transaction: killed at any moment, the file holds one whole
// save or the one before, never a mix.
TEST(SqliteKeyValueStore, BatchIsWholeAfterAKill) {
    TempDir dir;
    std::string path = dir.File("player.db");
    Random::Seed(20261223);
    const int keys = 19;
    int mixed = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = SqliteKeyValueStore::TryOpen(path);
            if (!store) _exit(3);
            // Round 3 starts at 300000, so a save left over from an earlier round is below the
            // first value of this one and fails the comparison with it further down.
            for (int save = round * 100000;; ++save) {
                {
                    // The inner braces end the batch before the report below is sent, so the
                    // parent hears of a save whose batch is already closed.
                    StoreBatch batch(*store);
                    for (int k = 0; k < keys; ++k) store->SetInt("key" + std::to_string(k), save);
                }
                // Reports just the first save of the round. The parent needs one number to know
                // that writing has begun, and a pipe that nobody drains would in time block the
                // child.
                if (save == round * 100000 && write(fds[1], &save, sizeof save) != sizeof save) _exit(4);
            }
        }
        close(fds[1]);
        int first = 0;
        ASSERT_EQ(read(fds[0], &first, sizeof first), ssize_t(sizeof first));
        usleep(static_cast<useconds_t>(Random::Range(200, 5000)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        auto store = SqliteKeyValueStore::TryOpen(path);
        ASSERT_TRUE(store);
        int value = store->GetInt("key0", -1);
        EXPECT_GE(value, first);
        // Each key that differs from key0 adds 1. All 19 keys get the same number in a save, so
        // any difference means that parts of two saves are in the file.
        for (int k = 1; k < keys; ++k) mixed += store->GetInt("key" + std::to_string(k), -1) != value;
    }
    EXPECT_EQ(mixed, 0);
}

// The log's pages move into the file often, so the log never takes megabytes of a disk.
TEST(SqliteKeyValueStore, LogStaysSmall) {
    TempDir dir;
    std::string path = dir.File("player.db");
    auto store = SqliteKeyValueStore::TryOpen(path);
    ASSERT_TRUE(store);
    uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        store->SetInt("entry-" + std::to_string(i) + std::string(100, 'k'), i);
        // Sampled at writes 0, 100 and so on to 2900. SQLite normally reuses the log from its
        // start after a checkpoint without shrinking it, so a sample also shows growth from
        // earlier writes.
        if (i % 100 == 0) largest = std::max(largest, fs::file_size(path + "-wal"));
    }
    EXPECT_LT(largest, 600u * 1024);
    EXPECT_EQ(store->GetInt("entry-2999" + std::string(100, 'k'), 0), 2999);
}

// A full disk (here: a file size limit) fails writes; the values stay readable in memory,
// one error says so, and they are all saved once space returns.
TEST(SqliteKeyValueStore, FullDiskKeepsChangesAndSavesThemWhenSpaceReturns) {
    // The limit and the signal setting apply to a whole process, so a child takes them and the
    // test program stays unaffected. Each exit code marks one check, so the parent's failure
    // message tells which step went wrong.
    TempDir dir;
    std::string path = dir.File("player.db");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        auto store = SqliteKeyValueStore::TryOpen(path);
        if (!store) _exit(3);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers the soft limit to 204800 bytes and keeps the hard one, so that the child may
        // raise it again without special rights.
        const rlimit full{200 * 1024, limit.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(4);
        const std::string pad(400, 'p');
        int written = 0;
        // Key number n holds n + 1, and the long padding makes the file reach the limit after
        // fewer writes.
        auto writeNext = [&] {
            store->SetInt(pad + std::to_string(written), written + 1);
            ++written;
        };
        while (written < 20000 && log.Count(LogLevel::Error, "cannot save") == 0) writeNext();
        if (written >= 20000) _exit(5);
        // The write that brought the error is already counted, so this is the number of the next
        // key, the first one set wholly after the failure.
        const int failedAt = written;
        for (int i = 0; i < 50; ++i) writeNext();
        store->SetInt("coins", 77);
        // The 51 writes since then must not have logged further errors.
        if (log.Count(LogLevel::Error) != 1) _exit(6);
        if (store->GetInt(pad + std::to_string(failedAt), -1) != failedAt + 1 || store->GetInt("coins", 0) != 77) _exit(7);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(8);
        // With the limit lifted, one ordinary write is enough to make the store save everything it
        // held back.
        store->SetInt("coins", 78);
        if (!log.Contains("saving again")) _exit(9);
        // Closes the store first, so the checks below read from the file and not from values held
        // in memory.
        store.reset();
        store = SqliteKeyValueStore::TryOpen(path);
        if (!store || !store->IntegrityOk()) _exit(10);
        for (int i = 0; i < written; ++i)
            if (store->GetInt(pad + std::to_string(i), -1) != i + 1) _exit(11);
        if (store->GetInt("coins", 0) != 78) _exit(12);
        // Leaves without running destructors or returning to the test framework; otherwise the
        // child would delete the parent's folder and go on to run the remaining tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A save the player cannot write (file and folder read-only) is still played from: its values
// are read, changes live in memory, and one warning says they will not be kept.
TEST(SqliteKeyValueStore, ReadOnlySaveIsPlayedFromMemory) {
    for (bool folderWritable : {false, true}) {
        SCOPED_TRACE(folderWritable ? "folder writable" : "folder read-only");
        TempDir dir;
        std::string path = dir.File("player.db");
        {
            auto s = SqliteKeyValueStore::TryOpen(path);
            ASSERT_TRUE(s);
            s->SetInt("coins", 1234);
            s->SetInt("stage", 7);
        }
        std::string before = ReadBytes(path);
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(dir.path, folderWritable ? fs::perms::all : fs::perms(0555));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Permissions do not bind the super-user; play as nobody.
            if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
            LogCapture log;
            auto s = SqliteKeyValueStore::Open(path);
            if (s->GetInt("coins", 0) != 1234 || s->GetInt("stage", 0) != 7) _exit(4);
            s->SetInt("coins", 5);
            if (s->GetInt("coins", 0) != 5) _exit(5);
            if (log.Count(LogLevel::Warning, "trying the file again") != 1) _exit(6);
            if (log.Count(LogLevel::Error) != 0 || log.Count(LogLevel::Warning) != 1) {
                for (auto& l : log.lines()) fprintf(stderr, "%s\n", l.text.c_str());
                _exit(7);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        fs::permissions(dir.path, fs::perms::all);
        EXPECT_EQ(ReadBytes(path), before);
    }
}

// ---- The data folder ----

// Sets or clears environment variables for one scope and puts back what was there.
class EnvOverride {
public:
    // A null value clears the variable. The old value is saved on the first call for a name alone,
    // so setting the same name twice still restores what was there at the beginning.
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copied, because the pointer from getenv may stop being valid once setenv runs. An
            // empty optional means the variable was unset, which is not the same as set to an
            // empty string.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvOverride() {
        for (auto& [name, old] : saved_) {
            if (old) setenv(name.c_str(), old->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Unset, empty and relative values all lead to the folder under HOME; an absolute path is used as
// it is. In each case the application's own folder name is added at the end.
TEST(UserDataDir, FollowsXdgDataHomeOnlyWhenAbsolute) {
    TempDir dir;
    const std::string home = dir.File("home");
    const std::string xdg = dir.File("xdg");
    const std::string fromHome = home + "/.local/share/ricochet";
    struct Case {
        const char* name;
        std::optional<std::string> xdgValue;
        std::string expected;
    };
    const Case cases[] = {
        {"unset", std::nullopt, fromHome},
        {"empty", "", fromHome},
        {"relative", "rel/data", fromHome},
        {"absolute", xdg, xdg + "/ricochet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so the environment is restored before the next one starts.
        EnvOverride env;
        env.Set("HOME", home.c_str());
        env.Set("XDG_DATA_HOME", c.xdgValue ? c.xdgValue->c_str() : nullptr);
        EXPECT_EQ(UserDataDir(""), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        // A relative value taken literally would have created this folder under the current
        // directory.
        EXPECT_FALSE(fs::exists("rel"));
        // Three cases expect the same folder, so it is removed each time to make the next case
        // create it again.
        fs::remove_all(c.expected);
    }
}

// An explicit path is returned unchanged, without the application's name added, and its missing
// parents are created. The folder named by XDG_DATA_HOME must not appear as a by-product.
TEST(UserDataDir, OverrideWinsAndIsCreated) {
    TempDir dir;
    EnvOverride env;
    env.Set("XDG_DATA_HOME", dir.File("xdg").c_str());
    const std::string wanted = dir.File("a/b/data");
    EXPECT_EQ(UserDataDir(wanted), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_FALSE(fs::exists(dir.path / "xdg"));
    EXPECT_EQ(PlayerStorePath(wanted), wanted + "/player.db");
}

} // namespace
