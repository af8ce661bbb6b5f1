#pragma once
// 2D directions and angles in degrees (0 points right, 90 up).
#include "engine/core/math.h"
#include "framework/helpers/two_d_direction.h"

namespace Zeph::Helpers {

class TwoDHelper {
public:
    // The radians-to-degrees factor the angles use.
    static constexpr float kRad2Deg = 57.29578f;

    // Each component is positive (>= 0.01), negative (<= -0.01) or zero (exactly 0); a
    // tiny non-zero component belongs to no class and gives None.
    static Defines::TwoDDirection Get2DDirection(eng::Vec2 normal);
    // Normalised targetPos - selfPos; (0, 0) for a zero difference.
    static eng::Vec2 GetDir(eng::Vec2 selfPos, eng::Vec2 targetPos);
    // atan2 in degrees, -180 .. 180.
    static float GetAngle(eng::Vec2 dir);
    static float GetAngle(float x, float y);
    static float GetAngle(eng::Vec2 from, eng::Vec2 to);
    static eng::Quat GetRotation(float angle);
    static eng::Quat GetRotation(eng::Vec2 dir);

    struct Margins {
        int left = 0, right = 0, top = 0, bottom = 0; // pixels
    };
    // The world point mapped to the screen through the main camera lies inside the screen
    // minus the margins (each kept clear of its own edge); edges count as inside.
    static bool InScreen(eng::Vec2 worldPos);
    static bool InScreen(eng::Vec2 worldPos, Margins margins);
};

} // namespace Zeph::Helpers

namespace Zeph {
using Helpers::TwoDHelper;
} // namespace Zeph
