/*
 * Checks the range rules of Random::Range for integers and floats, and that reseeding repeats the
 * same sequence.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"

using namespace eng;

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random::Seed(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin |= v == 3;
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives its lower bound, and a range one wide has just one possible result.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(Random, FloatRangeIncludesBothBoundsInEitherOrder) {
    Random::Seed(11);
    for (int i = 0; i < 2000; ++i) {
        // The f suffixes pick the float overload, whose bounds may come in either order.
        float a = Random::Range(1.0f, 2.0f);
        ASSERT_GE(a, 1.0f);
        ASSERT_LE(a, 2.0f);
        float b = Random::Range(2.0f, 1.0f);
        ASSERT_GE(b, 1.0f);
        ASSERT_LE(b, 2.0f);
    }
    EXPECT_EQ(Random::Range(5.0f, 5.0f), 5.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random::Seed(42);
    int a[8];
    for (int& v : a) v = Random::Range(0, 1000);
    Random::Seed(42);
    for (int v : a) EXPECT_EQ(Random::Range(0, 1000), v);
}
