/*
 * Builds the affine map from the screen positions of the local origin and the two unit points, and
 * inverts it by determinants.
 */
#include "engine/ui/screen_mapping.h"

#include <cmath>

#include "engine/core/transform.h"

namespace eng {

ScreenMapping ScreenMapping::Of(const Transform& t, const View& view) {
    ScreenMapping m;
    m.origin = view.WorldToScreen(t.TransformPoint({0, 0, 0}));
    m.ex = view.WorldToScreen(t.TransformPoint({1, 0, 0})) - m.origin;
    m.ey = view.WorldToScreen(t.TransformPoint({0, 1, 0})) - m.origin;
    return m;
}

bool ScreenMapping::Inverse(Vec2 s, Vec2& local) const {
    float det = ex.x * ey.y - ey.x * ex.y;
    // Near zero the axes are parallel on screen, so no single local point matches.
    if (std::fabs(det) < 1e-12f) return false;
    Vec2 d = s - origin;
    local = {(d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det};
    return true;
}

} // namespace eng
