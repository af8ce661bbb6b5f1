/*
 * Builds vectors, directions, rotations, colours and positions out of draws from one shared
 * generator. Overloads with fewer arguments mostly fill in zeros and pass on to the fullest one,
 * where the draws happen. Screen positions take their size and camera mapping from EngineBridge,
 * so plugged-in hooks steer them too. The away-from-target searches repeat a plain position draw
 * until one is far enough. Because the generator is shared, adding, dropping or reordering a draw
 * changes what a seeded run produces from there on.
 */
#include "framework/helpers/random_helper.h"

#include <cmath>
#include <string>

#include "framework/helpers/engine_bridge.h"

namespace Zeph::Helpers {

using eng::Vec2;
using eng::Vec3;
namespace Random = eng::Random;

namespace {

// Rejection draw of a non-zero vector from the box, normalised. Normalised in double so that
// even the tiniest non-zero draw gives a unit vector.
Vec2 Direction2D(float minX, float maxX, float minY, float maxY) {
    for (;;) {
        float x = Random::Range(minX, maxX);
        float y = Random::Range(minY, maxY);
        // A zero vector has no direction, so it is drawn again; the box must hold some other point
        // or the loop would not end.
        if (x == 0.0f && y == 0.0f) continue;
        double l = std::hypot(double(x), double(y));
        return {float(x / l), float(y / l)};
    }
}

// Whole-percent draw 1 .. 100.
int Percent() { return Random::Range(1, 101); }

// Calls draw until a point lies at least distance from target. A point exactly at that distance
// counts, and a distance of 0 or less accepts the first draw. The number of draws used varies, so
// later results of a seeded run depend on how many were turned down.
template <typename Draw>
Vec2 DrawAway(Draw draw, Vec2 target, float distance, const char* what) {
    Vec2 p;
    for (int i = 0; i < RandomHelper::kMaxPositionTries; ++i) {
        p = draw();
        if (Vec2::Distance(p, target) >= distance) return p;
    }
    eng::Log::Error(std::string(what) + ": no point found at distance " + std::to_string(distance) +
                    " from the target after " + std::to_string(RandomHelper::kMaxPositionTries) + " draws");
    // This last draw is nearer to the target than was asked; the log entry is the only sign of it.
    return p;
}

} // namespace

int RandomHelper::RandomValue(int min, int max) { return Random::Range(min, max); }
float RandomHelper::RandomValue(float min, float max) { return Random::Range(min, max); }

// Since both components share the draw, the points lie on the diagonal x = y, not across a square.
Vec2 RandomHelper::RandomVector2(float min, float max) {
    float r = Random::Range(min, max);
    return {r, r};
}

Vec2 RandomHelper::RandomVector2(float minX, float minY, float maxX, float maxY) {
    float x = Random::Range(minX, maxX);
    float y = Random::Range(minY, maxY);
    return {x, y};
}

Vec2 RandomHelper::RandomVector2(Vec2 min, Vec2 max) { return RandomVector2(min.x, min.y, max.x, max.y); }

Vec2 RandomHelper::RandomVector2Int(int min, int max) {
    float r = float(Random::Range(min, max));
    return {r, r};
}

Vec2 RandomHelper::RandomVector2Int(int minX, int minY, int maxX, int maxY) {
    float x = float(Random::Range(minX, maxX));
    float y = float(Random::Range(minY, maxY));
    return {x, y};
}

Vec2 RandomHelper::RandomVector2Int(Vec2 min, Vec2 max) {
    return RandomVector2Int(int(min.x), int(min.y), int(max.x), int(max.y));
}

Vec3 RandomHelper::RandomVector3(float min, float max) {
    float r = Random::Range(min, max);
    return {r, r, r};
}

Vec3 RandomHelper::RandomVector3(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
    float x = Random::Range(minX, maxX);
    float y = Random::Range(minY, maxY);
    float z = Random::Range(minZ, maxZ);
    return {x, y, z};
}

Vec3 RandomHelper::RandomVector3(Vec3 min, Vec3 max) {
    return RandomVector3(min.x, min.y, min.z, max.x, max.y, max.z);
}

Vec3 RandomHelper::RandomVector3Int(int min, int max) {
    float r = float(Random::Range(min, max));
    return {r, r, r};
}

Vec3 RandomHelper::RandomVector3Int(int minX, int minY, int minZ, int maxX, int maxY, int maxZ) {
    float x = float(Random::Range(minX, maxX));
    float y = float(Random::Range(minY, maxY));
    float z = float(Random::Range(minZ, maxZ));
    return {x, y, z};
}

Vec3 RandomHelper::RandomVector3Int(Vec3 min, Vec3 max) {
    return RandomVector3Int(int(min.x), int(min.y), int(min.z), int(max.x), int(max.y), int(max.z));
}

Vec2 RandomHelper::RandomDirection2D() { return Direction2D(-1, 1, -1, 1); }
// The half squares include their zero edge, so an "up" direction can come out exactly horizontal.
Vec2 RandomHelper::RandomDirection2DUp() { return Direction2D(-1, 1, 0, 1); }
Vec2 RandomHelper::RandomDirection2DBottom() { return Direction2D(-1, 1, -1, 0); }
Vec2 RandomHelper::RandomDirection2DLeft() { return Direction2D(-1, 0, -1, 1); }
Vec2 RandomHelper::RandomDirection2DRight() { return Direction2D(0, 1, -1, 1); }

eng::Quat RandomHelper::RandomRotation2D() { return eng::Quat::AngleZ(Random::Range(0.0f, 360.0f)); }

eng::Quat RandomHelper::RandomRotation2D(float angle, float angle2) {
    return eng::Quat::AngleZ(Random::Range(angle, angle2));
}

// Drawn from a cube, so directions lean towards its corners. The squares are summed in double
// because those of tiny floats would underflow to zero and leave nothing to divide by.
Vec3 RandomHelper::Random3DDirection() {
    for (;;) {
        float x = Random::Range(-1.0f, 1.0f);
        float y = Random::Range(-1.0f, 1.0f);
        float z = Random::Range(-1.0f, 1.0f);
        if (x == 0.0f && y == 0.0f && z == 0.0f) continue;
        double l = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
        return {float(x / l), float(y / l), float(z / l)};
    }
}

// Three even angles do not make the resulting orientations evenly spread.
eng::Quat RandomHelper::Random3DRotation() {
    float x = Random::Range(0.0f, 360.0f);
    float y = Random::Range(0.0f, 360.0f);
    float z = Random::Range(0.0f, 360.0f);
    return eng::Quat::Euler(x, y, z);
}

// Draws 1 to 50 give 1 and 51 to 100 give -1, an even split.
int RandomHelper::RandomRotateDir() { return Percent() <= 50 ? 1 : -1; }

// A ratio of 0.25 becomes 25, which 25 of the 100 possible draws do not exceed. Fractions of a
// percent are lost: 0.255 gives 25.5 and the same 25 draws.
bool RandomHelper::RandomBool(float trueRatio) { return trueRatio * 100.0f >= float(Percent()); }

eng::Color RandomHelper::RandomColor() {
    float r = Random::Range(0.0f, 1.0f);
    float g = Random::Range(0.0f, 1.0f);
    float b = Random::Range(0.0f, 1.0f);
    return {r, g, b, 1.0f};
}

// Channels are drawn independently, so the result need not lie on the blend between the two
// colours.
eng::Color RandomHelper::RandomColor(eng::Color color1, eng::Color color2) {
    float r = Random::Range(color1.r, color2.r);
    float g = Random::Range(color1.g, color2.g);
    float b = Random::Range(color1.b, color2.b);
    float a = Random::Range(color1.a, color2.a);
    return {r, g, b, a};
}

Vec2 RandomHelper::RandomPosition2DInScreen() { return RandomPosition2DInScreen({0, 0}); }

Vec2 RandomHelper::RandomPosition2DInScreen(Vec2 size) {
    Vec2 screen = EngineBridge::ScreenSize();
    // Opposite corners of the inset screen are mapped to the world. Screen y runs down and world y
    // up, so with the default mapping lo is the top-left corner and lo.y is the larger bound.
    Vec3 lo = EngineBridge::ScreenToWorld({size.x / 2, size.y / 2, 0});
    Vec3 hi = EngineBridge::ScreenToWorld({screen.x - size.x / 2, screen.y - size.y / 2, 0});
    return RandomVector2(lo.x, lo.y, hi.x, hi.y);
}

// The inset size is in pixels, but targetPos and distance are in world units, as the drawn points
// are already mapped. Each try reads the screen size and the camera mapping again.
Vec2 RandomHelper::RandomPosition2DInScreenAwayFromTarget(Vec2 size, Vec2 targetPos, float distance) {
    return DrawAway([&] { return RandomPosition2DInScreen(size); }, targetPos, distance,
                    "RandomPosition2DInScreenAwayFromTarget");
}

Vec2 RandomHelper::RandomPosition2DInBorder(const Utilities::Border2D& border) {
    return RandomPosition2DInBorder(border, {0, 0});
}

Vec2 RandomHelper::RandomPosition2DInBorder(const Utilities::Border2D& border, Vec2 offset) {
    return RandomPosition2DInBorder(border, offset, {0, 0});
}

Vec2 RandomHelper::RandomPosition2DInBorder(const Utilities::Border2D& border, Vec2 offset, Vec2 size) {
    // The offset shifts both ends alike and size pulls them together. With MinX -5, MaxX 5,
    // offset.x 1 and size.x 2, x runs from -2 to 4. A size above half the border's extent would
    // make the ends cross.
    float x = Random::Range(border.MinX() + offset.x + size.x, border.MaxX() + offset.x - size.x);
    float y = Random::Range(border.MinY() + offset.y + size.y, border.MaxY() + offset.y - size.y);
    return {x, y};
}

Vec2 RandomHelper::RandomPosition2DInBorderAwayFromTarget(const Utilities::Border2D& border, Vec2 targetPos,
                                                          float distance) {
    // Without the cap, a distance larger than the border allows could use up the full number of
    // tries.
    float limit = std::min(border.maxDistance(), distance);
    return DrawAway([&] { return RandomPosition2DInBorder(border); }, targetPos, limit,
                    "RandomPosition2DInBorderAwayFromTarget");
}

Vec2 RandomHelper::RandomPosition2DInScreenEdge() { return RandomPosition2DInScreenEdge({0, 0}, 0, 0, 0, 0); }

Vec2 RandomHelper::RandomPosition2DInScreenEdge(Vec2 size, float topOffset, float rightOffset, float bottomOffset,
                                                float leftOffset) {
    // Half the size keeps an object centred on the point inside the screen when the offsets are 0.
    // For an 800 by 600 screen and a size of 40 by 20 the lines are right 780, left 20, bottom 590
    // and top 10; a topOffset of -30 moves top to 40.
    Vec2 half = size / 2;
    Vec2 screen = EngineBridge::ScreenSize();
    // Screen y runs down: a positive top or bottom offset moves its line up the screen, so a
    // negative topOffset keeps the top line clear of a notch.
    float right = screen.x - half.x + rightOffset;
    float left = half.x + leftOffset;
    float bottom = screen.y - half.y - bottomOffset;
    float top = half.y - topOffset;
    // The four sides are equally likely whatever their length, so points crowd more on the shorter
    // ones.
    switch (Random::Range(0, 4)) { // the side is drawn before the coordinate
    case 0: return {right, Random::Range(bottom, top)};
    case 1: return {Random::Range(left, right), bottom};
    case 2: return {left, Random::Range(bottom, top)};
    default: return {Random::Range(left, right), top};
    }
}

} // namespace Zeph::Helpers
