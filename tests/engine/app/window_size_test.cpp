#include <gtest/gtest.h>

#include "engine/app/window_size.h"

using eng::FitWindowSize;
using eng::WindowSize;

TEST(WindowSizeTest, ShrinksToTheAreaKeepingTheShape) {
    struct Case {
        WindowSize wanted;
        int areaW, areaH;
        WindowSize expected;
    };
    const Case cases[] = {
        {{540, 960}, 1920, 1040, {540, 960}},   // fits: unchanged, never grown
        {{540, 960}, 1366, 688, {387, 688}},    // a 1366x768 laptop less its panel and title bar
        {{1080, 2340}, 1920, 1040, {480, 1040}}, // --screen taller than 9:16
        {{1080, 1920}, 400, 2000, {400, 711}},  // limited by the width
        {{540, 960}, 0, 0, {540, 960}},         // no usable area known: leave it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.areaW) + "x" + std::to_string(c.areaH));
        WindowSize got = FitWindowSize(c.wanted, c.areaW, c.areaH);
        EXPECT_EQ(got, c.expected) << got.w << "x" << got.h;
        EXPECT_LE(got.w, c.areaW > 0 ? c.areaW : got.w);
        EXPECT_LE(got.h, c.areaH > 0 ? c.areaH : got.h);
    }
}
