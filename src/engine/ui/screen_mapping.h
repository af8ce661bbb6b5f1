#pragma once
// Maps an object's local space (canvas units under a canvas) to screen pixels through its
// transform and the main camera's view, as one affine map.
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace eng {

class Transform;

struct ScreenMapping {
    Vec2 origin, ex, ey; // screen = origin + ex * x + ey * y

    static ScreenMapping Of(const Transform& t, const View& view);
    Vec2 operator()(Vec2 local) const { return origin + ex * local.x + ey * local.y; }
    // Local point under a screen point; false when the map is degenerate (zero scale).
    bool Inverse(Vec2 screen, Vec2& local) const;
};

} // namespace eng
