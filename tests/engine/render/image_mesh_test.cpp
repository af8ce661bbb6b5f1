/*
 * Checks the triangles built for filled and sliced images by geometry alone, with no renderer.
 * Each test describes an image as a shape, builds its mesh and measures area, bounds, index count
 * or texture coordinates. One mesh object is reused from build to build, so the builder has to
 * replace what the last call left in it.
 */
#include <gtest/gtest.h>

#include "engine/ui/image_mesh.h"

using namespace eng;

namespace {

// The rect is 100 x 200 and centred on (0, 0), so its full area is 20000 and a radial fill turns
// about the origin.
ImageShape Filled(FillMethod m, FillOrigin o, float amount, bool clockwise = true) {
    ImageShape s;
    s.rect = {-50, -100, 100, 200};
    s.type = ImageType::Filled;
    s.fillMethod = m;
    s.fillOrigin = o;
    s.fillAmount = amount;
    s.clockwise = clockwise;
    return s;
}

// Bounding box of the mesh.
Rect Bounds(const Mesh& m) {
    // The limits start inside out so that the first vertex sets both. A mesh without vertices
    // would give a huge negative size, so call this only on one that has some.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (auto& v : m.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST(ImageMesh, FillCoversItsShareOfTheRectAtZeroHalfAndOne) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true},   {FillMethod::Horizontal, FillOrigin::Right, true},
        {FillMethod::Vertical, FillOrigin::Bottom, true},   {FillMethod::Vertical, FillOrigin::Top, true},
        {FillMethod::Radial360, FillOrigin::Bottom, true},  {FillMethod::Radial360, FillOrigin::Top, false},
        {FillMethod::Radial360, FillOrigin::Left, true},    {FillMethod::Radial360, FillOrigin::Right, false},
    };
    Mesh m;
    for (const Case& c : cases) {
        // Half a turn from the middle of a side splits the rect into equal halves, so the area is
        // 10000 for radial fills as well as straight ones.
        for (float amount : {0.0f, 0.5f, 1.0f}) {
            BuildImageMesh(Filled(c.method, c.origin, amount, c.clockwise), m);
            EXPECT_NEAR(m.Area(), 20000 * amount, 1.0f)
                << int(c.method) << "/" << int(c.origin) << "/" << c.clockwise << " at " << amount;
            if (amount == 0) {
                // From the second case on, the mesh still holds the full fill of the case before,
                // so this also proves that old triangles are cleared.
                EXPECT_TRUE(m.indices.empty());
            }
        }
    }
}

TEST(ImageMesh, FillsStartAtTheirOriginAndTurnTheirWay) {
    Mesh m;
    BuildImageMesh(Filled(FillMethod::Horizontal, FillOrigin::Right, 0.25f), m);
    Rect b = Bounds(m);
    // A quarter of the width is 25, so the piece at the right edge spans x = 25 to 50.
    EXPECT_NEAR(b.x, 25, 1e-3f);
    float uMin = 1;
    for (auto& v : m.vertices) uMin = std::min(uMin, v.uv.x);
    EXPECT_NEAR(uMin, 0.75f, 1e-4f); // the texture is cut, not squeezed

    // A quarter turn clockwise from the top covers the upper right of the rect.
    BuildImageMesh(Filled(FillMethod::Radial360, FillOrigin::Top, 0.25f, true), m);
    b = Bounds(m);
    EXPECT_NEAR(b.x, 0, 1e-3f);
    EXPECT_NEAR(b.y, 0, 1e-3f);
    EXPECT_NEAR(b.width, 50, 1e-3f);
    // Counter-clockwise: the upper left.
    BuildImageMesh(Filled(FillMethod::Radial360, FillOrigin::Top, 0.25f, false), m);
    EXPECT_NEAR(Bounds(m).x, -50, 1e-3f);
}

TEST(ImageMesh, NineSliceKeepsBordersAndAspectIsKept) {
    ImageShape s;
    s.rect = {0, 0, 300, 100};
    s.type = ImageType::Sliced;
    s.spriteSize = {64, 64};
    s.border = {16, 16, 16, 16};
    Mesh m;
    BuildImageMesh(s, m);
    // Nine cells of two triangles each, six indices per cell: 54.
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    EXPECT_NEAR(m.Area(), 30000, 1e-2f);
    // A 16-pixel border of a 64-pixel sprite ends at u = 16 / 64 = 0.25. Finding that u at x = 16
    // shows the border keeps its own size while the middle stretches to 300.
    bool cornerEdge = false;
    for (auto& v : m.vertices)
        if (std::fabs(v.position.x - 16) < 1e-4f && std::fabs(v.uv.x - 0.25f) < 1e-4f) cornerEdge = true;
    EXPECT_TRUE(cornerEdge);

    // Borders larger than the rect shrink to fit instead of folding over.
    s.rect = {0, 0, 20, 20};
    // Two borders need 16 + 16 = 32 units, but only 20 are there.
    BuildImageMesh(s, m);
    EXPECT_NEAR(m.Area(), 400, 1e-2f);

    // The scale is the smaller of 200 / 50 = 4 and 100 / 50 = 2, giving 100 x 100; the spare 100
    // units of width are split evenly, hence x = 50.
    Rect fit = FitAspect({0, 0, 200, 100}, {50, 50});
    EXPECT_EQ(fit, (Rect{50, 0, 100, 100}));
}

} // namespace
