/*
 * Forks a child that writes coins and stage to an SQLite store, kills it, and reads the same file
 * back in the parent. A pipe sets the order: the child sends one byte after its setters return,
 * and the parent waits for it before the kill.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/kv_store.h"
#include "engine/platform/sqlite_kv_store.h"
#include "flow/player_data/data_system.h"

// Coins written by a setter survive the process being killed right after, with no shutdown,
// no flush and no destructor run.
TEST(DataDurabilityTest, CoinsSurviveSigkill) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("ricochet_durability_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "player.db").string();

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        eng::SetStore(eng::SqliteKeyValueStore::Open(path));
        DataSystem::Load();
        DataSystem::SetCoin(4321);
        DataSystem::SetStage(17);
        char done = 1;
        if (write(ready[1], &done, 1) != 1) _exit(1);
        // The child waits here for the signal, so it never returns into the test runner.
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies early makes read return 0 instead of
    // blocking forever.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1) << "the child did not get to write";
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    eng::SetStore(eng::SqliteKeyValueStore::Open(path));
    DataSystem::Load();
    EXPECT_FALSE(DataSystem::IsNewPlayer());
    EXPECT_EQ(DataSystem::Coin(), 4321);
    EXPECT_EQ(DataSystem::Stage(), 17);
    eng::SetStore(nullptr);
    fs::remove_all(dir);
}
