/*
 * Checks the rectangle type Border2D: measuring, scaling, clamping a point into it, testing
 * whether a point or a sized box lies inside, growing and printing. Scale and XScale change the
 * object in place, while ResetPos, InBorder and the plus operator leave it as it was and return a
 * result.
 */
#include <gtest/gtest.h>

#include "framework/helpers/border_2d.h"

using eng::Vec2;
using Zeph::Border2D;

TEST(Border2D, MeasuresAndScalingAboutTheOrigin) {
    Border2D b(-1, -4, 2, 3);
    // The distances are of the bounds from the origin, not widths: of 1, 4, 2 and 3 the largest is
    // 4 and the smallest 1.
    EXPECT_EQ(b.maxDistance(), 4);
    EXPECT_EQ(b.minDistance(), 1);
    EXPECT_EQ(b.XHalf(), 0.5f); // midpoint, not half the width
    EXPECT_EQ(b.Center(), Vec2(0.5f, -0.5f));
    b.Scale({2, 0.5f});
    // X bounds are doubled and Y bounds halved, each measured from the origin, so the centre moves
    // too.
    EXPECT_EQ(b, Border2D(-2, -2, 4, 1.5f));
    b.XScale(-1);
    EXPECT_EQ(b, Border2D(2, -2, -4, 1.5f)); // crossed bounds are kept as they are
}

TEST(Border2D, ResetPosClampsLowerBoundFirst) {
    struct Case {
        // `size` is a half extent that narrows the border on both sides: with 0 to 10 and a size
        // of 2, the allowed range is 2 to 8.
        Border2D border;
        Vec2 pos, size, expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5}, {0, 0}, {5, 5}},
        {{0, 0, 10, 10}, {-1, 11}, {0, 0}, {0, 10}},
        {{0, 0, 10, 10}, {0.5f, 9.5f}, {1, 2}, {1, 8}},
        {{1, 1, 0, 0}, {0.5f, 2}, {0, 0}, {1, 0}}, // crossed: below low gives low, else above high gives high
    };
    for (const Case& c : cases) EXPECT_EQ(c.border.ResetPos(c.pos, c.size), c.expected);
    Border2D b(0, 0, 10, 10);
    EXPECT_EQ(b.ResetPos(12, -3), Vec2(10, 0));
    EXPECT_EQ(b.ResetPos(0, 0, 2, 3), Vec2(2, 3));
    EXPECT_EQ(b.ResetPos(Vec2(11, 5)), Vec2(10, 5));
}

TEST(Border2D, InBorderCountsEdgesAsInside) {
    Border2D b(-2, -3, 2, 3);
    EXPECT_TRUE(b.InBorder(Vec2(2, -3)));
    EXPECT_TRUE(b.InBorder(-2, 3));
    EXPECT_FALSE(b.InBorder(Vec2(2.001f, 0)));
    EXPECT_TRUE(b.InBorder(Vec2(1, 2), Vec2(1, 1)));
    // The right edge is at 1.5 + 1 = 2.5, beyond 2, although the centre is inside.
    EXPECT_FALSE(b.InBorder(Vec2(1.5f, 0), Vec2(1, 1)));
    EXPECT_TRUE(b.InBorder(0, 0, 2, 3));
    EXPECT_FALSE(b.InBorder(0, 1, 2, 3));
}

TEST(Border2D, GrowingAndText) {
    // The amount is added on both sides, so the width grows from 1 to 3.
    EXPECT_EQ((Border2D(0, 0, 1, 1) + 1).ToString(), "MinX=-1, MinY=-1, MaxX=2, MaxY=2");
    EXPECT_EQ((Border2D(0, 0, 1, 1) + Vec2(0.5f, 0.25f)).ToString(), "MinX=-0.5, MinY=-0.25, MaxX=1.5, MaxY=1.25");
    // Seven significant digits hide float noise; exponent form outside the fixed range.
    EXPECT_EQ(Border2D(0.1f, 1e-5f, 12345678.0f, -0.0001f).ToString(),
              "MinX=0.1, MinY=1E-05, MaxX=1.234568E+07, MaxY=-0.0001");
    EXPECT_EQ(Border2D::zero(), Border2D(Vec2(0, 0), Vec2(0, 0)));
}
