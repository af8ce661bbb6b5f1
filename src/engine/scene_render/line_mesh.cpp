/*
 * Turns a polyline into triangles. Non-finite and repeated points are dropped first, then each
 * point left adds a vertex on either side, and two triangles join its pair to the one before. The
 * mesh is cleared before the early returns, so rejected input leaves it empty.
 */
#include "engine/scene_render/line_mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// The two points must differ, or dividing by the length gives no usable normal; the filtering in
// BuildLineMesh ensures that.
Vec2 Normal(Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    return {-d.y / len, d.x / len};
}
} // namespace

void BuildLineMesh(const std::vector<Vec2>& input, float width, Mesh& out) {
    out.Clear();
    if (!(width > 0)) return;
    std::vector<Vec2> pts;
    pts.reserve(input.size());
    for (Vec2 p : input) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!pts.empty() && std::fabs(p.x - pts.back().x) < 1e-6f && std::fabs(p.y - pts.back().y) < 1e-6f) continue;
        pts.push_back(p);
    }
    if (pts.size() < 2) return;
    float hw = width * 0.5f;
    // The mitre grows as 1/cos(half the turn); past this it is clamped (about a 150 degree turn).
    constexpr float kMinCos = 0.25f;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 offset;
        if (i == 0) offset = Normal(pts[0], pts[1]) * hw;
        else if (i == n - 1) offset = Normal(pts[n - 2], pts[n - 1]) * hw;
        else {
            Vec2 n1 = Normal(pts[i - 1], pts[i]), n2 = Normal(pts[i], pts[i + 1]);
            Vec2 m = n1 + n2;
            float len = std::sqrt(m.x * m.x + m.y * m.y);
            // A full reversal has no bisector: the segment's own normal keeps the strip whole.
            if (len < 1e-4f) m = n1;
            else m = m * (1 / len);
            // Dividing by c keeps both edges hw from the line: at a 90 degree turn c is 0.707 and
            // the offset 1.414 hw.
            float c = std::max(m.x * n1.x + m.y * n1.y, kMinCos);
            offset = m * (hw / c);
        }
        // Runs by point index, not distance: three points get 0, 0.5 and 1.
        float v = float(i) / float(n - 1);
        out.vertices.push_back({pts[i] + offset, {v, 1}});
        out.vertices.push_back({pts[i] - offset, {v, 0}});
        if (i > 0) {
            int a = int(2 * i - 2), b = a + 1, c = a + 2, d = a + 3;
            out.indices.insert(out.indices.end(), {a, b, c, b, d, c});
        }
    }
}

} // namespace eng
