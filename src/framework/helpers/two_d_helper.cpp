/*
 * Sorts 2D vectors into eight directions, turns them into angles and rotations, and tests world
 * points against the screen. The angle overloads all end in the single-vector atan2 call, and a
 * rotation from a vector goes through that same angle, so they share one convention. The screen
 * test without margins runs the other one with zeros. Nothing is stored between calls.
 */
#include "framework/helpers/two_d_helper.h"

#include <cmath>

#include "framework/helpers/engine_bridge.h"

namespace Zeph::Helpers {

using Defines::TwoDDirection;

namespace {
enum class Sign { Positive, Negative, Zero, Tiny };

Sign Classify(float v) {
    if (v >= 0.01f) return Sign::Positive;
    if (v <= -0.01f) return Sign::Negative;
    if (v == 0.0f) return Sign::Zero;
    // Left for values such as 0.005, and for NaN, which fails each comparison above.
    return Sign::Tiny;
}
} // namespace

TwoDDirection TwoDHelper::Get2DDirection(eng::Vec2 normal) {
    Sign x = Classify(normal.x), y = Classify(normal.y);
    using S = Sign;
    if (x == S::Zero && y == S::Positive) return TwoDDirection::Upper;
    if (x == S::Positive && y == S::Positive) return TwoDDirection::UpperRight;
    if (x == S::Positive && y == S::Zero) return TwoDDirection::Right;
    if (x == S::Positive && y == S::Negative) return TwoDDirection::LowerRight;
    if (x == S::Zero && y == S::Negative) return TwoDDirection::Lower;
    if (x == S::Negative && y == S::Negative) return TwoDDirection::LowerLeft;
    if (x == S::Negative && y == S::Zero) return TwoDDirection::Left;
    if (x == S::Negative && y == S::Positive) return TwoDDirection::UpperLeft;
    // Reached by (0, 0) and by a vector with a Tiny component: (0.005, 1) is not rounded to Upper.
    return TwoDDirection::None;
}

eng::Vec2 TwoDHelper::GetDir(eng::Vec2 selfPos, eng::Vec2 targetPos) { return (targetPos - selfPos).Normalized(); }

// A zero vector gives 0, since atan2(0, 0) is 0; (0, 2) gives 90.
float TwoDHelper::GetAngle(eng::Vec2 dir) { return std::atan2(dir.y, dir.x) * kRad2Deg; }
float TwoDHelper::GetAngle(float x, float y) { return GetAngle(eng::Vec2(x, y)); }
float TwoDHelper::GetAngle(eng::Vec2 from, eng::Vec2 to) { return GetAngle(to - from); }

eng::Quat TwoDHelper::GetRotation(float angle) { return eng::Quat::AngleZ(angle); }
eng::Quat TwoDHelper::GetRotation(eng::Vec2 dir) { return GetRotation(GetAngle(dir)); }

bool TwoDHelper::InScreen(eng::Vec2 worldPos) { return InScreen(worldPos, {}); }

bool TwoDHelper::InScreen(eng::Vec2 worldPos, Margins m) {
    eng::Vec3 p = EngineBridge::WorldToScreen(eng::Vec3(worldPos.x, worldPos.y, 0));
    // On a screen 1920 wide, a right margin of 100 accepts x up to 1820.
    eng::Vec2 screen = EngineBridge::ScreenSize();
    // Screen y runs down from the top edge.
    return float(m.left) <= p.x && p.x <= screen.x - float(m.right) && float(m.top) <= p.y &&
           p.y <= screen.y - float(m.bottom);
}

} // namespace Zeph::Helpers
