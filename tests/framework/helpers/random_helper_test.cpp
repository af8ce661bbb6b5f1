/*
 * Checks the random helpers in two ways: many draws held against their bounds, and seeded replays
 * in which the same numbers are drawn again by hand through eng::Random. The replays pin down how
 * many draws a helper makes and in which order, which bounds alone can't show. The generator, the
 * screen size and the engine bridge are shared state, so the fixture sets them before each test.
 * LogCapture covers the cases where a helper can't do what it was asked.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "framework/helpers/engine_bridge.h"
#include "framework/helpers/random_helper.h"
#include "framework/helpers/two_d_direction.h"

using eng::Vec2;
using eng::Vec3;
using Zeph::Border2D;
using Zeph::RandomHelper;
using Zeph::TwoDDirection;
namespace Random = eng::Random;

namespace {
// The values have gaps and differ from the ranks 0, 1 and 2, so a pick that confuses rank with
// value is noticed.
enum class Listed { A = 1, B = 3, C = 5 };
} // namespace
// The table is out of numeric order on purpose: picks must go by value, not by position in this
// list.
ENG_REFLECT_ENUM(Listed, {"C", 5}, {"A", 1}, {"B", 3});

namespace {
// Large enough that missing one of the few values a test looks for is practically impossible, yet
// quick to run.
constexpr int kDraws = 2000;

class RandomHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zeph::Helpers::EngineBridge::Reset();
        // The edge and screen tests below work out their expected numbers from this size.
        eng::Screen::SetSize(1080, 1920);
        Random::Seed(1234);
    }
};
} // namespace

TEST_F(RandomHelperTest, IntegerDrawsExcludeTheUpperBoundAndSharedDrawsGiveEqualComponents) {
    // An empty range returns its bound.
    EXPECT_EQ(RandomHelper::RandomValue(3, 3), 3);
    bool sawLow = false;
    for (int i = 0; i < kDraws; ++i) {
        int v = RandomHelper::RandomValue(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 2);
        sawLow |= v == -2;

        // The upper bound is excluded, so [0, 1) leaves 0 as the sole whole number.
        ASSERT_EQ(RandomHelper::RandomVector2Int(0, 1), Vec2(0, 0));
        Vec2 v2 = RandomHelper::RandomVector2(2.0f, 5.0f);
        // The form with two bounds makes one draw and uses it for both components.
        ASSERT_EQ(v2.x, v2.y);
        ASSERT_GE(v2.x, 2.0f);
        ASSERT_LE(v2.x, 5.0f);
        Vec3 v3 = RandomHelper::RandomVector3Int(4, 9);
        ASSERT_TRUE(v3.x == v3.y && v3.y == v3.z);

        // Vector bounds are truncated toward zero: x in [-1, 1), y in [0, 2).
        Vec2 t = RandomHelper::RandomVector2Int(Vec2(-1.7f, 0.9f), Vec2(1.9f, 2.2f));
        // -1.7 becomes -1 and 1.9 becomes 1; rounding down would let x reach -2 and fail here.
        ASSERT_TRUE(t.x >= -1 && t.x < 1 && t.y >= 0 && t.y < 2) << t.x << "," << t.y;
    }
    EXPECT_TRUE(sawLow);
}

TEST_F(RandomHelperTest, FloatDrawsIncludeBothBoundsInEitherOrder) {
    for (int i = 0; i < kDraws; ++i) {
        float v = RandomHelper::RandomValue(5.0f, 2.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
        // Each channel has its own pair of bounds, in either order: green runs from 1 down to 0.5,
        // and blue has no room at all and must stay exactly 0.
        eng::Color c = RandomHelper::RandomColor({0.2f, 1, 0, 0}, {0.4f, 0.5f, 0, 1});
        ASSERT_TRUE(c.r >= 0.2f && c.r <= 0.4f && c.g >= 0.5f && c.g <= 1 && c.b == 0 && c.a >= 0 && c.a <= 1);
        // Without bounds the colour is still fully opaque.
        ASSERT_EQ(RandomHelper::RandomColor().a, 1.0f);
    }
    EXPECT_EQ(RandomHelper::RandomValue(1.5f, 1.5f), 1.5f);
}

// Seeded runs replay only if every helper draws in the same order: x, y, z; side first.
TEST_F(RandomHelperTest, DrawsComeInComponentOrder) {
    Random::Seed(99);
    // The minimums come first, then the maximums: x lies in [0, 1] and y in [10, 11].
    Vec2 v2 = RandomHelper::RandomVector2(0.0f, 10.0f, 1.0f, 11.0f);
    Vec3 v3 = RandomHelper::RandomVector3Int(0, 100, 200, 10, 110, 210);
    // The offsets are for top, right, bottom and left. Vertical ones count upwards although screen
    // y runs down, so -10 lowers the top line from 100 to 110 and 30 raises the bottom line from
    // 1820 to 1790.
    Vec2 edge = RandomHelper::RandomPosition2DInScreenEdge({100, 200}, -10, 20, 30, -40);
    Vec2 inBorder = RandomHelper::RandomPosition2DInBorder(Border2D(-2, -3, 2, 3));

    // Start the same sequence again. From here each draw must match the helpers' draws one for
    // one; an extra or missing one would shift all that follow.
    Random::Seed(99);
    float x = Random::Range(0.0f, 1.0f);
    float y = Random::Range(10.0f, 11.0f);
    EXPECT_EQ(v2, Vec2(x, y));
    int ix = Random::Range(0, 10);
    int iy = Random::Range(100, 110);
    int iz = Random::Range(200, 210);
    EXPECT_EQ(v3, Vec3(float(ix), float(iy), float(iz)));
    // Lines for a 1080 x 1920 screen (y down), size (100, 200): right 1080-50+20, left 50-40,
    // bottom 1920-100-30, top 100+10.
    int side = Random::Range(0, 4);
    Vec2 expected;
    switch (side) {
    case 0: expected = {1050, Random::Range(1790.0f, 110.0f)}; break;
    case 1: expected = {Random::Range(10.0f, 1050.0f), 1790}; break;
    case 2: expected = {10, Random::Range(1790.0f, 110.0f)}; break;
    default: expected = {Random::Range(10.0f, 1050.0f), 110}; break;
    }
    EXPECT_EQ(edge, expected);
    float bx = Random::Range(-2.0f, 2.0f);
    float by = Random::Range(-3.0f, 3.0f);
    EXPECT_EQ(inBorder, Vec2(bx, by));
}

TEST_F(RandomHelperTest, WholePercentChoices) {
    bool sawPlus = false, sawMinus = false;
    for (int i = 0; i < kDraws; ++i) {
        ASSERT_FALSE(RandomHelper::RandomBool(0.0f));
        // The chance is cut to whole percents: 0.009 is 0.9 percent, which becomes 0 and can't
        // succeed.
        ASSERT_FALSE(RandomHelper::RandomBool(0.009f));
        ASSERT_TRUE(RandomHelper::RandomBool(1.0f));
        int d = RandomHelper::RandomRotateDir();
        ASSERT_TRUE(d == 1 || d == -1);
        (d == 1 ? sawPlus : sawMinus) = true;
    }
    EXPECT_TRUE(sawPlus && sawMinus);
}

TEST_F(RandomHelperTest, DirectionsAreUnitVectorsInTheirHalfPlane) {
    struct Case {
        const char* name;
        Vec2 (*draw)();
        bool (*inside)(Vec2);
    };
    // The lambdas capture nothing, so they convert to the plain function pointers in Case.
    const Case cases[] = {
        {"any", RandomHelper::RandomDirection2D, [](Vec2) { return true; }},
        {"up", RandomHelper::RandomDirection2DUp, [](Vec2 v) { return v.y >= 0; }},
        {"bottom", RandomHelper::RandomDirection2DBottom, [](Vec2 v) { return v.y <= 0; }},
        {"left", RandomHelper::RandomDirection2DLeft, [](Vec2 v) { return v.x <= 0; }},
        {"right", RandomHelper::RandomDirection2DRight, [](Vec2 v) { return v.x >= 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 500; ++i) {
            Vec2 v = c.draw();
            // The tolerance allows for float rounding in the length.
            ASSERT_NEAR(v.Length(), 1.0f, 1e-5f);
            ASSERT_TRUE(c.inside(v)) << v.x << "," << v.y;
        }
    }
    for (int i = 0; i < 500; ++i) ASSERT_NEAR(RandomHelper::Random3DDirection().Length(), 1.0f, 1e-5f);
}

TEST_F(RandomHelperTest, PositionsInBorderKeepSizeClearOfTheShiftedEdges) {
    Border2D border(-2, -3, 2, 3);
    for (int i = 0; i < kDraws; ++i) {
        Vec2 p = RandomHelper::RandomPosition2DInBorder(border, {1, 0}, {0.5f, 0.5f});
        // The shift of 1 moves x to [-1, 3], and the size of 0.5 is taken off whole, not halved,
        // at each side: x in [-0.5, 2.5], y in [-2.5, 2.5].
        ASSERT_TRUE(p.x >= -0.5f && p.x <= 2.5f && p.y >= -2.5f && p.y <= 2.5f) << p.x << "," << p.y;
    }
}

TEST_F(RandomHelperTest, PositionsInScreenMapThroughTheCamera) {
    // The default camera shows 10.8 x 19.2 world units centred on the origin.
    for (int i = 0; i < kDraws; ++i) {
        Vec2 p = RandomHelper::RandomPosition2DInScreen();
        // Half the view on each side of the origin: 10.8 / 2 = 5.4 and 19.2 / 2 = 9.6.
        ASSERT_TRUE(p.x >= -5.4f && p.x <= 5.4f && p.y >= -9.6f && p.y <= 9.6f);
        // Inset by half of (1080, 0) pixels: no room left across.
        ASSERT_NEAR(RandomHelper::RandomPosition2DInScreen({1080, 0}).x, 0.0f, 1e-5f);
    }
}

TEST_F(RandomHelperTest, AwayFromTargetSearchesMeetTheDistanceOrGiveUpLoudly) {
    Border2D border(-1, -4, 2, 3); // maxDistance 4 caps the distance asked for
    for (int i = 0; i < 200; ++i) {
        // No point here is 100 away, so the cap of 4 applies. It can be met near the bottom edge:
        // the corner (-1, -4) is about 4.12 from the origin.
        ASSERT_GE(Vec2::Distance(RandomHelper::RandomPosition2DInBorderAwayFromTarget(border, {0, 0}, 100), {0, 0}),
                  4.0f);
        ASSERT_GE(Vec2::Distance(RandomHelper::RandomPosition2DInScreenAwayFromTarget({0, 0}, {0, 0}, 8), {0, 0}),
                  8.0f);
    }

    // Nothing in this border lies 11 away from its centre: the search must end anyway.
    eng::LogCapture log;
    Border2D far(10, 10, 11, 11);
    Vec2 p = RandomHelper::RandomPosition2DInBorderAwayFromTarget(far, {10.5f, 10.5f}, 50);
    // Giving up still yields a point within the border, about 0.7 from the centre at most.
    EXPECT_TRUE(far.InBorder(p));
    // One error for the whole search, not one per attempt.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "RandomPosition2DInBorderAwayFromTarget"), 1);
}

TEST_F(RandomHelperTest, EnumPicksFollowAscendingMemberOrder) {
    std::set<TwoDDirection> seen, seenIgnoringFirst;
    for (int i = 0; i < kDraws; ++i) {
        seen.insert(RandomHelper::RandomEnum<TwoDDirection>(9));
        seenIgnoringFirst.insert(RandomHelper::RandomEnumIgnoreFirst<TwoDDirection>(9));
    }
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(seenIgnoringFirst.size(), 8u);
    // None is the lowest member, so it is the one left out.
    EXPECT_EQ(seenIgnoringFirst.count(TwoDDirection::None), 0u);
    // The member table's forms pick the same nine directions.
    std::set<TwoDDirection> tabled, tabledIgnoringFirst;
    for (int i = 0; i < kDraws; ++i) {
        tabled.insert(RandomHelper::RandomEnum<TwoDDirection>());
        tabledIgnoringFirst.insert(RandomHelper::RandomEnumIgnoreFirst<TwoDDirection>());
    }
    EXPECT_EQ(tabled, seen);
    EXPECT_EQ(tabledIgnoringFirst, seenIgnoringFirst);

    // Members listed out of order are picked by their rank in numeric order, whether the
    // caller lists them or the member table does.
    const std::array<Listed, 3> members{Listed::C, Listed::A, Listed::B};
    const Listed ascending[] = {Listed::A, Listed::B, Listed::C};
    Random::Seed(5);
    Listed picked[20], reflected[20];
    // Twenty picks from all three members, then twenty without the first. The replay below has to
    // keep this order.
    for (Listed& k : picked) k = RandomHelper::RandomEnum<Listed>(members);
    for (Listed& k : reflected) k = RandomHelper::RandomEnumIgnoreFirst<Listed>();
    Random::Seed(5);
    for (Listed k : picked) EXPECT_EQ(k, ascending[Random::Range(0, 3)]);
    // Leaving out the first member means drawing ranks 1 and 2, which are B and C.
    for (Listed k : reflected) EXPECT_EQ(k, ascending[Random::Range(1, 3)]);

    // Non-enum types give their zero value without drawing.
    Random::Seed(5);
    EXPECT_EQ(RandomHelper::RandomEnum<int>(7), 0);
    // If the call above had used up a number, this one would differ from the first number after
    // the same seed.
    uint64_t next = Random::Next();
    Random::Seed(5);
    EXPECT_EQ(next, Random::Next());
}

TEST_F(RandomHelperTest, EnumWithTooFewMembersWarnsAndReturnsItsLowest) {
    // The sole member is 4, so returning the lowest member can't be mistaken for returning zero.
    enum class One { Only = 4 };
    const std::array<One, 1> one{One::Only};
    eng::LogCapture log;
    EXPECT_EQ(RandomHelper::RandomEnumIgnoreFirst<One>(one), One::Only);
    EXPECT_EQ(RandomHelper::RandomEnumIgnoreFirst<TwoDDirection>(1), TwoDDirection::None);
    EXPECT_EQ(RandomHelper::RandomEnum<TwoDDirection>(0), TwoDDirection::None);
    // One warning from each of the three calls.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "too few members"), 3);
}
