/*
 * Judges the triangles BuildStreakMesh makes from a path of points, each with a half width and a
 * colour. The checks treat the result as geometry: how far vertices stray from the path, whether
 * chosen points lie inside some triangle, and whether a triangle is turned over. This catches
 * spikes, gaps and twists at a bend without fixing which vertices must stand there.
 * Counter-clockwise, with y up, counts as the right way round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene_render/streak_mesh.h"

using namespace eng;

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The clamp keeps the foot of the perpendicular within the segment. The two ends must differ,
// since Dot(ab, ab) is the divisor.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
    return Vec2::Distance(p, a + ab * t);
}
float DistanceToPath(Vec2 p, const std::vector<StreakPoint>& path) {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        best = std::min(best, DistanceToSegment(p, path[i].position, path[i + 1].position));
    return best;
}
// A point counts when it is left of or on all three edges. A clockwise triangle with area holds no
// such point, so a flipped quad also shows up as a gap.
bool Covered(const StreakMesh& m, Vec2 p) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        if (Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0) return true;
    }
    return false;
}
// A flipped triangle is a quad folded over itself: the strip shows a twist there.
void ExpectNoFlippedTriangle(const StreakMesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        // Zero area passes, as at a tail of no width, and the margin absorbs rounding.
        EXPECT_GE(Cross(b - a, c - a), -1e-6f) << "triangle " << i / 3;
    }
}

TEST(StreakMesh, StraightPathTapersFromTailToHead) {
    const Color tail{1, 0, 0, 0}, head{1, 0, 0, 1};
    std::vector<StreakPoint> path = {
        {{0, 0}, 0.0f, tail}, {{1, 0}, 0.1f, tail}, {{2, 0}, 0.2f, head}, {{2, 0}, 0.3f, head}, {{3, 0}, 0.4f, head}};
    StreakMesh m;
    BuildStreakMesh(path, m);
    // The repeated place counts once (the later look), so four pairs and three quads.
    ASSERT_EQ(m.vertices.size(), 8u);
    EXPECT_EQ(m.indices.size(), 18u);
    // The 0.2 given first for x = 2 is absent because the 0.3 that follows at the same place
    // replaces it.
    const float half[] = {0, 0.1f, 0.3f, 0.4f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(m.vertices[2 * i].position.x, float(i), 1e-6f);
        EXPECT_NEAR(m.vertices[2 * i].position.y, half[i], 1e-6f); // left of the way is +y
        EXPECT_NEAR(m.vertices[2 * i + 1].position.y, -half[i], 1e-6f);
        EXPECT_EQ(m.vertices[2 * i].across, 0);
        EXPECT_EQ(m.vertices[2 * i + 1].across, 1);
    }
    EXPECT_EQ(m.vertices[0].color, tail);
    EXPECT_EQ(m.vertices[7].color, head);
    ExpectNoFlippedTriangle(m);
    // Midway between x = 2 and x = 3 the half width is (0.3 + 0.4) / 2 = 0.35, so 0.3 is inside
    // and 0.4 outside.
    EXPECT_TRUE(Covered(m, {2.5f, 0.3f}));
    EXPECT_FALSE(Covered(m, {2.5f, 0.4f}));
}

TEST(StreakMesh, BouncesBendWithoutSpikeTwistOrGap) {
    struct Case {
        const char* name;
        float turnDegrees; // left turn at the bounce; negative turns right
        float spacing;     // between the points on either side of it
        float half;
    } cases[] = {
        {"gentle, long segments", 20, 1.0f, 0.2f},
        {"gentle, points closer than the width", 40, 0.05f, 0.2f},
        {"square off a wall", 90, 0.3f, 0.2f},
        {"sharp reflection, right", -160, 0.3f, 0.2f},
        {"sharp reflection, short segments", 170, 0.04f, 0.25f},
        {"straight back", 180, 0.3f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float a = c.turnDegrees * 3.14159265f / 180;
        const Vec2 in{1, 0}, out{std::cos(a), std::sin(a)};
        std::vector<StreakPoint> path;
        // The bounce is at the origin, the fifth of nine points, with four segments leading in and
        // four leading out.
        for (int i = -4; i <= 0; ++i) path.push_back({in * (float(i) * c.spacing), c.half, Color::White()});
        for (int i = 1; i <= 4; ++i) path.push_back({out * (float(i) * c.spacing), c.half, Color::White()});
        StreakMesh m;
        BuildStreakMesh(path, m);
        ASSERT_FALSE(m.indices.empty());
        // A plain mitre would fail here: at a 160 degree turn its tip lies half / cos(80) away,
        // about 1.15 for a half width of 0.2.
        for (const StreakVertex& v : m.vertices)
            EXPECT_LE(DistanceToPath(v.position, path), c.half * 1.0001f)
                << "spike at " << v.position.x << ", " << v.position.y;
        ExpectNoFlippedTriangle(m);
        // Whole on both sides along both legs, right up to the corner, and across the bevel
        // on its outer side.
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            Vec2 from = path[i].position, to = path[i + 1].position, d = (to - from) * (1 / c.spacing);
            for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
                for (float side : {-0.9f, 0.9f}) {
                    // Probes there would lie exactly on the strip's end edge, where rounding
                    // decides the answer.
                    if ((i == 0 && t == 0) || (i + 2 == path.size() && t == 1)) continue; // the square ends
                    Vec2 at = from + (to - from) * t + Vec2{-d.y, d.x} * (side * c.half);
                    EXPECT_TRUE(Covered(m, at)) << "gap at " << at.x << ", " << at.y;
                }
        }
        // At 180 degrees cosHalf is 0 and the probe would shrink to the corner itself.
        if (std::fabs(c.turnDegrees) < 180) {
            Vec2 outward = in * -1 + out; // the corner's outer bisector, away from both legs
            outward = outward * (-1 / std::sqrt(Dot(outward, outward)));
            // The middle of the bevel is half * cos(turn / 2) from the corner: for 90 degrees and
            // 0.2 that is 0.141, and the probe sits just inside at 0.127.
            float cosHalf = std::cos(std::fabs(a) / 2);
            Vec2 at = outward * (0.9f * c.half * cosHalf);
            EXPECT_TRUE(Covered(m, at)) << "no bevel at " << at.x << ", " << at.y;
        }
    }
}

TEST(StreakMesh, TooFewPlacesOrBadNumbersDrawNothing) {
    StreakMesh m;
    BuildStreakMesh({}, m);
    EXPECT_TRUE(m.indices.empty());
    // A streak of a shell standing still: every point in one place.
    BuildStreakMesh({{{1, 1}, 0.2f, Color::White()}, {{1, 1}, 0.3f, Color::White()}}, m);
    EXPECT_TRUE(m.indices.empty());
    const float nan = std::nanf("");
    BuildStreakMesh({{{0, 0}, 0.2f, Color::White()}, {{nan, 0}, 0.2f, Color::White()}, {{1, 0}, nan, Color::White()},
                     {{2, 0}, -1, Color::White()}},
                    m);
    // Six indices are one quad between two places, so two of the four points must have been left
    // out.
    EXPECT_EQ(m.indices.size(), 6u);
    for (const StreakVertex& v : m.vertices) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
}

} // namespace
