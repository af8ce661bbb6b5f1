/*
 * Builds the triangles of an image in its rect, with texture coordinates running from 0 to 1 and y
 * pointing up. BuildImageMesh clears the mesh and picks a builder by image type: one quad, a grid
 * of up to nine quads, a cut quad, or a fan around the centre. The builders only append, with
 * indices offset by the vertices already there.
 */
#include "engine/ui/image_mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

// p0 is the lower left corner and p1 the upper right.
void Mesh::AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1) {
    int b = int(vertices.size());
    // Top-left first, the diagonal to bottom-right shared: the order the software renderer
    // recognises as a rectangle and copies instead of rasterising two triangles.
    vertices.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}});
    vertices.push_back({p1, uv1});
    vertices.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}});
    vertices.push_back({p0, uv0});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(b + i);
}

// Half the absolute cross product of each triangle, so winding does not matter. A 10 by 4 quad
// gives 20 + 20 = 40; overlapping triangles count twice.
float Mesh::Area() const {
    float a = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec2 p = vertices[size_t(indices[i])].position, q = vertices[size_t(indices[i + 1])].position,
             r = vertices[size_t(indices[i + 2])].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// The largest centred rect with the aspect of s. A 200 by 100 rect and a square sprite give width
// 100, moved right by 50. Sizes of zero or less return r unchanged.
Rect FitAspect(Rect r, Vec2 s) {
    if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = s.x / s.y;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

namespace {

void Sliced(const ImageShape& s, Mesh& out) {
    Rect r = s.rect;
    float l = s.border.left * s.borderScale, b = s.border.bottom * s.borderScale;
    float rr = s.border.right * s.borderScale, t = s.border.top * s.borderScale;
    // Borders shrink evenly when the rect is smaller than they are.
    if (l + rr > r.width && l + rr > 0) { float k = r.width / (l + rr); l *= k; rr *= k; }
    // Borders of 30 and 30 in a height of 40 get k = 2/3 and become 20 each, which leaves no
    // middle row.
    if (b + t > r.height && b + t > 0) { float k = r.height / (b + t); b *= k; t *= k; }
    float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // Taken from the unscaled borders, so a scaled or shrunk border still shows its whole part of
    // the sprite: 16 of 64 pixels ends at 0.25.
    float us[4] = {0, s.border.left / s.spriteSize.x, 1 - s.border.right / s.spriteSize.x, 1};
    float vs[4] = {0, s.border.bottom / s.spriteSize.y, 1 - s.border.top / s.spriteSize.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the middle when opposite borders meet.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            out.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        }
}

// Cuts the rect and the texture coordinates by the same fraction, so the sprite is uncovered
// rather than squeezed. A quarter from the right of a 100 wide rect keeps the last 25 units and
// starts at u = 0.75.
void Linear(const ImageShape& s, Mesh& out) {
    Rect r = s.rect;
    float f = Clamp01(s.fillAmount);
    if (f <= 0) return;
    Vec2 p0 = r.min(), p1 = r.max(), uv0{0, 0}, uv1{1, 1};
    if (s.fillMethod == FillMethod::Horizontal) {
        if (s.fillOrigin == FillOrigin::Right) { p0.x = p1.x - r.width * f; uv0.x = 1 - f; }
        else { p1.x = p0.x + r.width * f; uv1.x = f; }
    } else {
        if (s.fillOrigin == FillOrigin::Top) { p0.y = p1.y - r.height * f; uv0.y = 1 - f; }
        else { p1.y = p0.y + r.height * f; uv1.y = f; }
    }
    out.AddQuad(p0, p1, uv0, uv1);
}

// A fan from the centre over the part of the rect's boundary that the angle sweeps.
void Radial(const ImageShape& s, Mesh& out) {
    Rect r = s.rect;
    float f = Clamp01(s.fillAmount);
    if (f <= 0) return;
    Vec2 c = r.center();
    Vec2 half = r.size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    // Work in a unit square [-1, 1]^2, angles from +x counter-clockwise.
    float start = s.fillOrigin == FillOrigin::Bottom ? -90.0f
                  : s.fillOrigin == FillOrigin::Right ? 0.0f
                  : s.fillOrigin == FillOrigin::Top   ? 90.0f
                                                      : 180.0f;
    float dir = s.clockwise ? -1.0f : 1.0f;
    float sweep = 360.0f * f;
    auto boundary = [](float deg) {
        float a = deg * kDeg2Rad;
        Vec2 d{std::cos(a), std::sin(a)};
        // Dividing by the larger component pushes the direction out to the square's edge: 45
        // degrees gives (1, 1).
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return d / m;
    };
    // Angles are measured from the start in the filling direction, so they grow from 0 to sweep
    // either way round.
    std::vector<float> angles{0};
    // Corners of the square lie at 45 + 90k degrees from +x.
    for (int k = 0; k < 4; ++k) {
        // Adding 720 keeps the argument of fmod positive. Clockwise from the bottom, the corner at
        // 225 gives -315 + 720 = 405, so it is met after 45 degrees.
        float rel = std::fmod((45.0f + 90.0f * float(k) - start) * dir + 720.0f, 360.0f);
        // Only corners strictly inside the sweep; its two ends are added separately.
        if (rel > 1e-4f && rel < sweep - 1e-4f) angles.push_back(rel);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    // A tiny sweep collapses to one angle here and yields no triangle. Sorting first is needed, as
    // unique compares neighbours only.
    angles.erase(std::unique(angles.begin(), angles.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
                 angles.end());
    int centre = int(out.vertices.size());
    out.vertices.push_back({c, {0.5f, 0.5f}});
    for (float rel : angles) {
        Vec2 u = boundary(start + rel * dir);
        // The same point of the unit square gives position and texture coordinate. In a wide rect
        // the corners are therefore still met at 45 degree steps.
        out.vertices.push_back({c + u * half, {0.5f + u.x * 0.5f, 0.5f + u.y * 0.5f}});
    }
    // One triangle between each two neighbouring angles: a half fill from the bottom has 0, 45,
    // 135 and 180, so three triangles.
    for (int i = 1; i + 1 < int(angles.size()) + 1; ++i) {
        out.indices.push_back(centre);
        out.indices.push_back(centre + i);
        out.indices.push_back(centre + i + 1);
    }
}

} // namespace

// An empty rect leaves the mesh empty, and nothing of an earlier build remains.
void BuildImageMesh(const ImageShape& s, Mesh& out) {
    out.Clear();
    if (s.rect.width <= 0 || s.rect.height <= 0) return;
    switch (s.type) {
    case ImageType::Simple: {
        Rect r = s.preserveAspect ? FitAspect(s.rect, s.spriteSize) : s.rect;
        out.AddQuad(r.min(), r.max(), {0, 0}, {1, 1});
        break;
    }
    case ImageType::Sliced:
        // Without borders a sliced image is simply stretched.
        if (s.border.any()) Sliced(s, out);
        else out.AddQuad(s.rect.min(), s.rect.max(), {0, 0}, {1, 1});
        break;
    case ImageType::Filled: {
        // A copy, because the rect may be fitted while s is const.
        ImageShape fitted = s;
        if (s.preserveAspect) fitted.rect = FitAspect(s.rect, s.spriteSize);
        if (s.fillMethod == FillMethod::Radial360) Radial(fitted, out);
        else Linear(fitted, out);
        break;
    }
    }
}

} // namespace eng
