/*
 * Builds sprites from JSON descriptions and checks them one pixel at a time. Build returns the
 * sprite, or nothing plus a message in the error string, so each test checks the result before
 * reading pixels from it. The first two tests cover what gets drawn, the third how bad
 * descriptions are refused.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite_shapes.h"

using namespace eng;

namespace {

// A pixel is packed with red in the top byte and alpha in the lowest, so opaque red reads
// 0xFF0000FF.
int Alpha(const Sprite& s, int x, int y) { return int(s.PixelAt(x, y) & 255); }

TEST(SpriteShapes, ShapesAreAntialiasedWithNativeSizeAndBorders) {
    std::string error;
    auto circle = SpriteShapes::Build(Json::parse(R"({"size": [64, 32], "border": [4, 5, 6, 7],
        "shapes": [{"type": "circle", "radius": 15.3, "fill": "#FF0000"}]})"), error);
    ASSERT_TRUE(circle) << error;
    EXPECT_EQ(circle->nativeSize(), (Vec2{64, 32}));
    // The fourth border number is the top.
    EXPECT_EQ(circle->border().top, 7);
    EXPECT_EQ(circle->PixelAt(32, 16), 0xFF0000FFu);
    // (1, 1) lies about 34 pixels from the centre (32, 16), well outside the radius.
    EXPECT_EQ(Alpha(*circle, 1, 1), 0);
    // The edge, 15.3 pixels out, is partly covered.
    int edge = Alpha(*circle, 32 + 15, 16);
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);

    auto combo = SpriteShapes::Build(Json::parse(R"({"size": [64, 64], "shapes": [
        {"type": "roundedBox", "size": [60, 60], "radius": 10, "fill": {"gradient": {"from": [0, 30], "to": [0, -30],
         "colors": ["#FFFFFF", "#000000"]}}},
        {"type": "circle", "radius": 10, "mode": "cut"},
        {"type": "ring", "radius": 30, "width": 2, "stroke": {"width": 2, "color": "#00FF00"}}]})"), error);
    ASSERT_TRUE(combo) << error;
    EXPECT_EQ(Alpha(*combo, 32, 32), 0); // cut out
    // Shape coordinates start at the centre with y up, while pixel rows count down. Row 8 is y =
    // 24, a tenth of the way from white to black; row 56 is y = -24, nine tenths.
    EXPECT_GT(combo->PixelAt(32, 8) >> 24, combo->PixelAt(32, 56) >> 24); // lighter at the top
}

TEST(SpriteShapes, EveryKindBuilds) {
    const char* kinds[] = {
        R"({"type": "polygon", "sides": 6, "radius": 20})",
        R"({"type": "star", "points": 5, "radius": 20, "innerRadius": 8})",
        R"({"type": "capsule", "size": [40, 16]})",
        R"({"type": "arrow", "from": [-20, 0], "to": [20, 0]})",
    };
    for (const char* k : kinds) {
        std::string error;
        auto s = SpriteShapes::Build(Json::parse(std::string(R"({"size": [48, 48], "shapes": [)") + k + "]}"), error);
        ASSERT_TRUE(s) << k << ": " << error;
        // The centre pixel lies inside all four kinds, and the corner is about 34 pixels away,
        // beyond their reach of 20.
        EXPECT_EQ(Alpha(*s, 24, 24), 255) << k;
        EXPECT_EQ(Alpha(*s, 0, 0), 0) << k;
    }
}

TEST(SpriteShapes, BadDescriptionsSayWhatIsWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"shapes": []})", "size"},
        {R"({"size": [8, 8], "shapes": [{"type": "blob"}]})", "shape 0: unknown shape type 'blob'"},
        {R"({"size": [8, 8], "shapes": [{"type": "circle"}]})", "radius"},
        {R"({"size": [8, 8], "shapes": [{"type": "circle", "radius": 3, "fill": "red"}]})", "fill"},
        {R"({"size": [0, 8], "shapes": []})", "size"},
        // Numbers that would overflow the geometry (a NaN gradient position, an int cast).
        {R"({"size": [8, 8], "shapes": [{"type": "circle", "radius": 3,
            "fill": {"gradient": {"colors": ["#FF0000", "#0000FF"], "to": [0, 3.4e38]}}}]})", "within"},
        {R"({"size": [8, 8], "shapes": [{"type": "circle", "radius": 1e39}]})", "within"},
        {R"({"size": [3e9, 8], "shapes": []})", "size"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so an earlier message cannot satisfy a later check.
        std::string error;
        EXPECT_FALSE(SpriteShapes::Build(Json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
