/*
 * Checks the search for a free enemy spawn point and the distance rule beneath it. Candidates come
 * from a callback, which these tests script so that results are exact, and one is accepted when it
 * lies more than 1 unit from every enemy. The number of draws is bounded, so a full arena yields a
 * compromise and a warning instead of an endless loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "arena/boss_spawn.h"
#include "engine/core/log.h"

namespace {

using BossSpawn::FindSpawnPoint;
using BossSpawn::OutDistnace;

TEST(BossSpawn, OutDistnaceKeepsOneUnitClear) {
    const std::vector<eng::Vec2> enemies = {{0, 0}, {5, 5}};
    EXPECT_FALSE(OutDistnace({0.5f, 0.5f}, enemies));
    EXPECT_FALSE(OutDistnace({1, 0}, enemies)); // exactly 1 away is too close
    EXPECT_TRUE(OutDistnace({1.01f, 0}, enemies));
    EXPECT_TRUE(OutDistnace({0, 0}, {}));
}

TEST(BossSpawn, SearchSkipsCrowdedDrawsAndTakesTheFirstClearOne) {
    const std::vector<eng::Vec2> enemies = {{0, 0}};
    const std::vector<eng::Vec2> draws = {{0.2f, 0}, {0.9f, 0}, {3, 0}, {4, 0}};
    // Counts the draws used: 0.2 and 0.9 are too close, 3 is taken, and the clear point at 4 must
    // stay undrawn.
    size_t next = 0;
    eng::LogCapture log;
    const eng::Vec2 p = FindSpawnPoint([&] { return draws[next++]; }, enemies, "edge");
    EXPECT_EQ(p, (eng::Vec2{3, 0}));
    EXPECT_EQ(next, 3u);
    EXPECT_TRUE(log.lines().empty());
}

TEST(BossSpawn, FullArenaGivesUpAtTheBoundWithTheClearestPointAndAWarning) {
    // Every candidate within 1 unit: the unbounded search would never end.
    const std::vector<eng::Vec2> enemies = {{0, 0}};
    // Only draw 37 is 0.8 away, all others 0.1, so the result shows that the best candidate is
    // remembered, not the last.
    int calls = 0;
    eng::LogCapture log;
    const eng::Vec2 p = FindSpawnPoint(
        [&] {
            ++calls;
            return eng::Vec2{calls == 37 ? 0.8f : 0.1f, 0};
        },
        enemies, "first-batch");
    EXPECT_EQ(calls, BossSpawn::kMaxTries);
    EXPECT_EQ(p, (eng::Vec2{0.8f, 0}));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "first-batch"), 1);
}

} // namespace
