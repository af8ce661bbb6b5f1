#include <gtest/gtest.h>

#include <vector>

#include "engine/render/shaded_triangles.h"
#include "engine/render/sprite.h"

using namespace eng;

namespace {

// A fan of triangles round a centre, at odd angles and sub-pixel corners, covering a disc:
// each pixel inside is blended exactly once (no pinhole, no seam blended twice), and the
// shading runs between the corners.
TEST(ShadedTriangles, SharedEdgesBlendEachPixelOnceAndColoursShade) {
    const int w = 64, h = 64;
    std::vector<uint32_t> pixels(size_t(w * h), 0xFF000000u); // opaque black
    PixelTarget target{pixels.data(), w, w, h};
    std::vector<DrawVertex> v;
    std::vector<int> idx;
    const Color half{1, 1, 1, 0.5f};
    v.push_back({{32.3f, 31.7f}, half, {0.5f, 0.5f}});
    const int n = 13;
    for (int i = 0; i <= n; ++i) {
        float a = 0.37f + 6.2831853f * float(i) / n;
        v.push_back({{32.3f + 25 * std::cos(a), 31.7f + 25 * std::sin(a)}, half, {0.5f, 0.5f}});
        if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
    }
    ColumnProfile white;
    for (auto& t : white.texels) t = {256, 256, 256, 256};
    BlendShadedTriangles(target, v.data(), int(v.size()), idx.data(), int(idx.size()), white);
    int inside = 0;
    for (int y = 10; y < 54; ++y)
        for (int x = 10; x < 54; ++x) {
            float dx = float(x) + 0.5f - 32.3f, dy = float(y) + 0.5f - 31.7f;
            if (dx * dx + dy * dy > 22 * 22) continue; // well inside the 13-gon
            ++inside;
            uint32_t c = pixels[size_t(y * w + x)];
            // Half white over black, once: twice would be three quarters, a pinhole black.
            ASSERT_NEAR(int((c >> 16) & 255), 128, 4) << x << ", " << y;
        }
    EXPECT_GT(inside, 1400);

    // Edges through pixel centres: a square cut on its diagonal, and its neighbour to the
    // right sharing a side. A pixel on a shared edge belongs to one side only.
    std::fill(pixels.begin(), pixels.end(), 0xFF000000u);
    std::vector<DrawVertex> sq = {{{10.5f, 10.5f}, half, {0.5f, 0.5f}}, {{30.5f, 10.5f}, half, {0.5f, 0.5f}},
                                  {{30.5f, 30.5f}, half, {0.5f, 0.5f}}, {{10.5f, 30.5f}, half, {0.5f, 0.5f}},
                                  {{50.5f, 10.5f}, half, {0.5f, 0.5f}}, {{50.5f, 30.5f}, half, {0.5f, 0.5f}}};
    const int cut[] = {0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2};
    BlendShadedTriangles(target, sq.data(), int(sq.size()), cut, 12, white);
    for (int y = 11; y < 30; ++y)
        for (int x = 11; x < 50; ++x)
            ASSERT_NEAR(int((pixels[size_t(y * w + x)] >> 16) & 255), 128, 4) << x << ", " << y;

    // Red at one end, blue at the other: the middle is half of each.
    std::fill(pixels.begin(), pixels.end(), 0xFF000000u);
    std::vector<DrawVertex> quad = {{{0, 0}, {1, 0, 0, 1}, {0.5f, 0}}, {{64, 0}, {0, 0, 1, 1}, {0.5f, 0}},
                                    {{64, 8}, {0, 0, 1, 1}, {0.5f, 1}}, {{0, 8}, {1, 0, 0, 1}, {0.5f, 1}}};
    const int q[] = {0, 1, 2, 0, 2, 3};
    BlendShadedTriangles(target, quad.data(), 4, q, 6, white);
    uint32_t mid = pixels[size_t(4 * w + 32)];
    EXPECT_NEAR(int((mid >> 16) & 255), 128, 6);
    EXPECT_NEAR(int(mid & 255), 128, 6);
    EXPECT_EQ(pixels[size_t(9 * w + 32)], 0xFF000000u); // below the quad: untouched
}

// The texture's middle column lies across: the soft dot fades to its edge rows.
TEST(ShadedTriangles, ProfileIsTheSpritesMiddleColumn) {
    ColumnProfile dot = ColumnProfile::Of(*Sprite::SoftDot());
    EXPECT_LT(dot.texels[0][3], 16u);
    EXPECT_LT(dot.texels[ColumnProfile::kSize - 1][3], 16u);
    EXPECT_EQ(dot.texels[ColumnProfile::kSize / 2][3], 256u);
}

} // namespace
