#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "arena/boss_stage_table.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

using BossStageTable::CalcHP;
using BossStageTable::GetStatus;

// Every row adds 2 per stage; the multiplier before every fifth stage is 3.
const std::vector<BossStatus> kFlat = {
    BossStatus({1, 4}, 2, {1, 1}),
    BossStatus({5, 9}, 2, {2, 2}),
    BossStatus({10, 99}, 2, {3, 3}),
};

TEST(BossStageTable, HpCurveAddsRowHpAndTheFifthStageBonus) {
    struct Case { int stage; int hp; };
    // Stage n fights CalcHP(n - 1). Stage 5: 7 + 4 * 2 + 4 * 3; stage 10 adds 9 * 3 more.
    const Case cases[] = {{1, 7}, {2, 9}, {4, 13}, {5, 27}, {6, 29}, {10, 7 + 9 * 2 + 4 * 3 + 9 * 3}};
    for (const Case& c : cases) EXPECT_EQ(CalcHP(kFlat, 7, 1000, 3, c.stage - 1), c.hp) << "stage " << c.stage;
}

TEST(BossStageTable, HpIsCappedAndNeverOverflows) {
    EXPECT_EQ(CalcHP(kFlat, 7, 1000, 3, 500), 1000);
    EXPECT_EQ(CalcHP(kFlat, 7, 20, 3, 4), 20); // 27 uncapped
    const std::vector<BossStatus> wild = {BossStatus({1, 1e9f}, 2'000'000'000, {0, 0})};
    EXPECT_EQ(CalcHP(wild, 7, 1000, 2'000'000'000, 50), 1000);
    // The largest stage number ends at the cap at once instead of walking every stage
    // (and never wraps its counter).
    EXPECT_EQ(CalcHP(kFlat, 7, 1000, 3, 2147483647), 1000);
    // A row that takes HP away has to be walked: the sum may come back under the cap.
    const std::vector<BossStatus> falling = {BossStatus({1, 2}, 600, {0, 0}), BossStatus({3, 1e9f}, -300, {0, 0})};
    EXPECT_EQ(CalcHP(falling, 0, 1000, 0, 4), 1200 - 600);
}

TEST(BossStageTable, RowLookupIsInclusiveFirstMatchAndFallsBackToTheLastRow) {
    const std::vector<BossStatus> table = {
        BossStatus({1, 4}, 1, {0, 0}),
        BossStatus({3, 8}, 2, {0, 0}), // overlaps the first row: order decides
        BossStatus({9, 12}, 3, {0, 0}),
    };
    struct Case { int level; int addHp; };
    // Level 4 fits two rows and takes the first; 0, 13 and 1000 fit none and take the last.
    const Case cases[] = {{1, 1}, {4, 1}, {5, 2}, {8, 2}, {12, 3}, {13, 3}, {1000, 3}, {0, 3}};
    for (const Case& c : cases) EXPECT_EQ(GetStatus(table, c.level).AddHp(), c.addHp) << "level " << c.level;
}

TEST(BossStageTable, EmptyTableIsReportedOnceAndKeepsTheDefaultHp) {
    eng::LogCapture log;
    // Twelve levels are asked for, yet the error must be logged a single time.
    EXPECT_EQ(CalcHP({}, 7, 1000, 3, 12), 7);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "_status"), 1);
}

TEST(BossStatus, FirstBatchDrawCoversBothEndsOfTheRange) {
    // A fixed seed makes the 300 draws repeatable, so the check for all three values cannot fail
    // by chance.
    eng::Random::Seed(7);
    const BossStatus row({1, 5}, 1, {2.9f, 4.5f}); // truncated to 2 .. 4
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(row.GetRandomEnemyCount());
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

} // namespace
