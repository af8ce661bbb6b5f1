#pragma once
// Bounds for every value handed to Box2D. It asserts on values that are not finite or that
// overflow once squared (an area, a mass, an impulse), and one bad body poisons the whole
// simulation, so data and game code reach it only through these. The arena spans about 20
// world units; the bounds are far beyond anything the game means.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace eng::PhysicsLimits {

constexpr float kMaxCoordinate = 1e5f;  // world units from the origin
constexpr float kMaxExtent = 1e4f;      // a radius or half size
constexpr float kMaxSpeed = 1e5f;       // units per second
constexpr float kMaxFriction = 100.0f;
constexpr float kMaxBounciness = 10.0f;

// NaN becomes fallback; anything else is clamped to [lo, hi].
inline float Clamp(float v, float lo, float hi, float fallback = 0.0f) {
    if (std::isnan(v)) return fallback;
    return std::clamp(v, lo, hi);
}
inline Vec2 Point(Vec2 p) {
    return {Clamp(p.x, -kMaxCoordinate, kMaxCoordinate), Clamp(p.y, -kMaxCoordinate, kMaxCoordinate)};
}
inline Vec2 Velocity(Vec2 v) {
    return {Clamp(v.x, -kMaxSpeed, kMaxSpeed), Clamp(v.y, -kMaxSpeed, kMaxSpeed)};
}
inline float Extent(float v, float minimum) { return Clamp(v, minimum, kMaxExtent, minimum); }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace eng::PhysicsLimits
