/*
 * Checks the rules for carried items as tables of inputs and expected results, from the chance of
 * carrying one to what each kind pays. The functions take plain numbers, so no world is built; the
 * gold test alone draws from the shared random generator, and it seeds that first.
 */
#include <gtest/gtest.h>

#include "arena/enemy_item_rules.h"
#include "engine/core/random.h"

namespace {

using namespace EnemyItemRules;
using Item = EnemyCarryItemType;

TEST(EnemyItemRules, ChanceRisesFastToLevelTwentyThenSlowly) {
    struct Case { int level; float chance; };
    const Case cases[] = {{0, 2}, {1, 2.4f}, {10, 6}, {20, 10}, {25, 10.5f}, {30, 11}};
    for (const Case& c : cases) EXPECT_NEAR(ItemChance(c.level), c.chance, 1e-5f) << "level " << c.level;
}

TEST(EnemyItemRules, DrawsSplitTheChanceEvenlyOverTheThreeItems) {
    struct Case { float r; int level; Item item; };
    // The chance is cut into three equal slices, and its top end still counts as inside. At level
    // 0 it is 2, so a slice is 2/3 wide: 0.6 falls in the first, 1.0 in the second, 2.0 in the
    // third, and 2.01 gets nothing.
    const Case cases[] = {
        {0.0f, 0, Item::GoldPlus},  {0.6f, 0, Item::GoldPlus},     {1.0f, 0, Item::ShellRecover},
        {2.0f, 0, Item::Boom},      {2.01f, 0, Item::None},        {100.0f, 0, Item::None},
        {3.4f, 20, Item::ShellRecover}, {10.0f, 20, Item::Boom}, {10.5f, 25, Item::Boom}, {10.6f, 25, Item::None},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseItem(c.r, c.level), c.item) << "r " << c.r << " level " << c.level;
    // Above the chance the template's own item stays.
    EXPECT_EQ(ChooseItem(50, 0, Item::Boom), Item::Boom);
}

TEST(EnemyItemRules, PayoutsByLevel) {
    struct Shells { int level; int amount; };
    for (Shells c : {Shells{0, 1}, {1, 1}, {2, 2}, {5, 3}, {10, 6}})
        EXPECT_EQ(ShellRecoverAmount(c.level), c.amount) << "shell level " << c.level;
    struct Radius { int level; float radius; };
    // 3 plus 0.2 per level, held at 10: level 35 just reaches it.
    for (Radius c : {Radius{0, 3}, {1, 3.2f}, {10, 5}, {35, 10}, {60, 10}})
        EXPECT_NEAR(BoomRadius(c.level), c.radius, 1e-5f) << "boom level " << c.level;
}

TEST(EnemyItemRules, GoldPlusOnStageFourPaysTwentyTwoToSixtyOne) {
    eng::Random::Seed(3);
    int lo = 1000, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const int v = GoldPlusValue(4);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 22);
    EXPECT_EQ(hi, 61);
}

} // namespace
