/*
 * Checks sprites whose pixels come from a callback, run on the first read and not again.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite.h"

using namespace eng;

namespace {

TEST(Sprite, DeferredPixelsAreMadeOnceOnFirstUse) {
    int runs = 0;
    Sprite s(2, 1, [&runs] {
        ++runs;
        return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    });
    EXPECT_EQ(s.nativeSize(), (Vec2{2, 1}));
    EXPECT_EQ(runs, 0); // size known without drawing
    // Pixel 1 is bytes 5 to 8, the first of them highest.
    EXPECT_EQ(s.PixelAt(1, 0), 0x05060708u);
    EXPECT_EQ(s.pixels().size(), 8u);
    EXPECT_EQ(runs, 1);
}

TEST(Sprite, DeferredPixelsOfTheWrongSizeDrawWhite) {
    Sprite s(2, 2, [] { return std::vector<uint8_t>(3, 0); });
    // 2 x 2 pixels of 4 bytes, not the 3 bytes supplied.
    EXPECT_EQ(s.pixels().size(), 16u);
    EXPECT_EQ(s.PixelAt(1, 1), 0xFFFFFFFFu);
}

} // namespace
