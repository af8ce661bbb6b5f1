#include "engine/render/triangle_split.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Half of 2^31: SDL rounds the corners to whole pixels first, which can grow the area a
// little, and the texel of a corner may sit one past the texture's edge.
constexpr double kLimit = double(1u << 30);
// Cutting stops here whatever the sizes (a triangle this small fits any texture SDL takes).
constexpr int kMaxDepth = 8;

GeometryVertex Mid(const GeometryVertex& p, const GeometryVertex& q) {
    auto avg8 = [](uint8_t s, uint8_t t) { return uint8_t((unsigned(s) + unsigned(t) + 1) / 2); };
    return {(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, avg8(p.r, q.r), avg8(p.g, q.g), avg8(p.b, q.b), avg8(p.a, q.a),
            (p.u + q.u) * 0.5f, (p.v + q.v) * 0.5f};
}

void Emit(std::vector<GeometryVertex>& verts, std::vector<int>& out, int a, int b, int c, int texW, int texH,
          int depth) {
    if (depth >= kMaxDepth || FitsSoftwareRasteriser(verts[size_t(a)], verts[size_t(b)], verts[size_t(c)], texW, texH)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    // Copies first: push_back may move the vertices.
    const GeometryVertex va = verts[size_t(a)], vb = verts[size_t(b)], vc = verts[size_t(c)];
    const int ab = int(verts.size()), bc = ab + 1, ca = ab + 2;
    verts.push_back(Mid(va, vb));
    verts.push_back(Mid(vb, vc));
    verts.push_back(Mid(vc, va));
    // The same turn as the original, so each shared side is a side of two of them.
    Emit(verts, out, a, ab, ca, texW, texH, depth + 1);
    Emit(verts, out, ab, b, bc, texW, texH, depth + 1);
    Emit(verts, out, ca, bc, c, texW, texH, depth + 1);
    Emit(verts, out, ab, bc, ca, texW, texH, depth + 1);
}

// Triangles i and i + 1 as Mesh::AddQuad lays out an upright rectangle of the texture,
// top-left corner first: SDL copies that as a rectangle, which has no such limit.
bool IsUprightRectangle(const std::vector<GeometryVertex>& verts, const std::vector<int>& indices, size_t i) {
    if (i + 6 > indices.size()) return false;
    const int b = indices[i];
    if (b < 0 || size_t(b) + 4 > verts.size()) return false;
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
        if (indices[i + size_t(k)] != b + order[k]) return false;
    const GeometryVertex* v = &verts[size_t(b)];
    return v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x && v[0].v == v[1].v &&
           v[1].u == v[2].u && v[2].v == v[3].v && v[3].u == v[0].u;
}

} // namespace

bool FitsSoftwareRasteriser(const GeometryVertex& a, const GeometryVertex& b, const GeometryVertex& c, int texW,
                            int texH) {
    // SDL's area: the cross product of the sides with corners in half pixels.
    const double cross = std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
    const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Rounding each corner by up to a pixel grows the area by at most about the box's sides.
    const double area = 4 * (cross + 2 * ((maxX - minX) + (maxY - minY)) + 4);
    double texel = 0;
    for (const GeometryVertex* p : {&a, &b, &c})
        texel = std::max({texel, std::fabs(double(p->u) * texW), std::fabs(double(p->v) * texH)});
    return area * (texel + 1) < kLimit;
}

bool SplitForSoftwareRasteriser(std::vector<GeometryVertex>& verts, std::vector<int>& indices, size_t firstIndex,
                                int texW, int texH) {
    auto fits = [&](size_t i) {
        return FitsSoftwareRasteriser(verts[size_t(indices[i])], verts[size_t(indices[i + 1])],
                                      verts[size_t(indices[i + 2])], texW, texH);
    };
    size_t i = firstIndex;
    while (i + 3 <= indices.size()) {
        if (IsUprightRectangle(verts, indices, i)) i += 6;
        else if (fits(i)) i += 3;
        else break;
    }
    if (i + 3 > indices.size()) return false;
    std::vector<int> out(indices.begin(), indices.begin() + std::ptrdiff_t(i));
    while (i + 3 <= indices.size()) {
        if (IsUprightRectangle(verts, indices, i)) {
            out.insert(out.end(), indices.begin() + std::ptrdiff_t(i), indices.begin() + std::ptrdiff_t(i + 6));
            i += 6;
        } else {
            Emit(verts, out, indices[i], indices[i + 1], indices[i + 2], texW, texH, 0);
            i += 3;
        }
    }
    out.insert(out.end(), indices.begin() + std::ptrdiff_t(i), indices.end());
    indices.swap(out);
    return true;
}

} // namespace eng
