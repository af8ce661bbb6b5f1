#include "engine/render/shaded_triangles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/sprite.h"

namespace eng {

namespace {

constexpr int kSub = 16; // subpixel steps

struct Corner {
    int64_t x, y; // in 1/16 pixel
    float attr[5]; // r, g, b, a, v
};

Corner Snap(const DrawVertex& d) {
    return {int64_t(std::llround(double(d.position.x) * kSub)), int64_t(std::llround(double(d.position.y) * kSub)),
            {d.color.r, d.color.g, d.color.b, d.color.a, d.uv.y}};
}

// Twice the signed area of (a, b, p), in 1/256 pixel squared.
inline int64_t Edge(const Corner& a, const Corner& b, int64_t px, int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// With y down and the corners ordered so that the area is positive, an edge owns the pixels
// exactly on it when it is a top edge (flat, going right) or a left edge (going up).
inline bool OwnsItsLine(const Corner& a, const Corner& b) { return (a.y == b.y && b.x > a.x) || b.y < a.y; }


void FillTriangle(const PixelTarget& t, Corner c0, Corner c1, Corner c2, const ColumnProfile& profile) {
    int64_t area = Edge(c0, c1, c2.x, c2.y);
    if (area == 0) return;
    if (area < 0) {
        std::swap(c1, c2);
        area = -area;
    }
    const int64_t minX = std::min({c0.x, c1.x, c2.x}), maxX = std::max({c0.x, c1.x, c2.x});
    const int64_t minY = std::min({c0.y, c1.y, c2.y}), maxY = std::max({c0.y, c1.y, c2.y});
    // Pixel centres (x + 0.5) inside the bounds, clipped to the target.
    int x0 = int(std::max<int64_t>(0, (minX - kSub / 2 + kSub - 1) / kSub));
    int x1 = int(std::min<int64_t>(t.width - 1, (maxX - kSub / 2) / kSub));
    int y0 = int(std::max<int64_t>(0, (minY - kSub / 2 + kSub - 1) / kSub));
    int y1 = int(std::min<int64_t>(t.height - 1, (maxY - kSub / 2) / kSub));
    if (minX < kSub / 2) x0 = 0;
    if (minY < kSub / 2) y0 = 0;
    if (x0 > x1 || y0 > y1) return;
    const bool own0 = OwnsItsLine(c1, c2), own1 = OwnsItsLine(c2, c0), own2 = OwnsItsLine(c0, c1);
    const float inv = 1.0f / float(area);
    // Steps of the edge functions per pixel.
    const int64_t a0 = -(c2.y - c1.y) * kSub, a1 = -(c0.y - c2.y) * kSub, a2 = -(c1.y - c0.y) * kSub;
    // Each edge's crossing of a row moves by its slope from row to row.
    const Corner* cs[3] = {&c0, &c1, &c2};
    float cross[3] = {}, slope[3] = {};
    bool walks[3] = {}, rightBound[3] = {};
    const float firstRow = float(int64_t(y0) * kSub + kSub / 2);
    for (int e = 0; e < 3; ++e) {
        const Corner& a = *cs[e];
        const Corner& b = *cs[(e + 1) % 3];
        walks[e] = a.y != b.y;
        if (!walks[e]) continue;
        slope[e] = float(b.x - a.x) / float(b.y - a.y); // subpixels across per subpixel down
        cross[e] = (float(a.x) + slope[e] * (firstRow - float(a.y))) / kSub - 0.5f;
        // Going down, the inside is to the left (y down, positive area): a right bound.
        rightBound[e] = b.y > a.y;
    }
    // Colour (0..255) and v (0..kSize) change linearly across a row: steps in 1/65536ths.
    const float d0 = float(a0) * inv, d1 = float(a1) * inv, d2 = float(a2) * inv;
    const float *k0 = c0.attr, *k1 = c1.attr, *k2 = c2.attr;
    float scale[5];
    int32_t step[5];
    for (int q = 0; q < 5; ++q) {
        scale[q] = (q == 4 ? float(ColumnProfile::kSize) : 255.0f) * 65536.0f;
        step[q] = int32_t((k0[q] * d0 + k1[q] * d1 + k2[q] * d2) * scale[q]);
    }
    for (int y = y0; y <= y1; ++y) {
        const int64_t py = int64_t(y) * kSub + kSub / 2;
        // The span on this row from the edges' crossings, widened by a pixel each way; the
        // exact tests below decide its ends.
        float lo = float(x0), hi = float(x1);
        for (int e = 0; e < 3; ++e) {
            if (!walks[e]) continue;
            const float x = cross[e] + slope[e] * float(y - y0);
            if (rightBound[e]) hi = std::min(hi, std::floor(x) + 1);
            else lo = std::max(lo, std::ceil(x) - 1);
        }
        int sx = std::max(x0, int(lo)), ex = std::min(x1, int(hi));
        if (sx > ex) continue;
        int64_t px = int64_t(sx) * kSub + kSub / 2;
        int64_t w0 = Edge(c1, c2, px, py), w1 = Edge(c2, c0, px, py), w2 = Edge(c0, c1, px, py);
        auto inside = [&](int64_t e0, int64_t e1, int64_t e2) {
            return e0 >= 0 && e1 >= 0 && e2 >= 0 && (e0 != 0 || own0) && (e1 != 0 || own1) && (e2 != 0 || own2);
        };
        // The exact ends: the crossings above are within a pixel of them.
        while (sx <= ex && !inside(w0, w1, w2)) {
            ++sx;
            w0 += a0, w1 += a1, w2 += a2;
        }
        if (sx > ex) continue;
        {
            int64_t off = int64_t(ex - sx);
            while (ex >= sx && !inside(w0 + a0 * off, w1 + a1 * off, w2 + a2 * off)) --ex, --off;
        }
        const float b0 = float(w0) * inv, b1 = float(w1) * inv, b2 = float(w2) * inv;
        int32_t at[5];
        for (int q = 0; q < 5; ++q) at[q] = int32_t((k0[q] * b0 + k1[q] * b1 + k2[q] * b2) * scale[q] + 0.5f);
        // The row's pixels are worked out first and blended in one go, four at a time.
        static thread_local std::vector<uint32_t> span;
        span.resize(size_t(ex - sx + 1));
        for (int x = sx; x <= ex; ++x) {
            const int vi = std::min(std::max(at[4] >> 16, 0), ColumnProfile::kSize - 1);
            const auto& tex = profile.texels[size_t(vi)];
            const uint32_t sa = (uint32_t(std::min(std::max(at[3] >> 16, 0), 255)) * tex[3] + 128) >> 8;
            const uint32_t sr = (uint32_t(std::min(std::max(at[0] >> 16, 0), 255)) * tex[0] + 128) >> 8;
            const uint32_t sg = (uint32_t(std::min(std::max(at[1] >> 16, 0), 255)) * tex[1] + 128) >> 8;
            const uint32_t sb = (uint32_t(std::min(std::max(at[2] >> 16, 0), 255)) * tex[2] + 128) >> 8;
            span[size_t(x - sx)] = sa << 24 | sr << 16 | sg << 8 | sb;
            for (int q = 0; q < 5; ++q) at[q] += step[q];
        }
        BlendPixels(span.data(), t.pixels + size_t(y) * size_t(t.stride) + size_t(sx), ex - sx + 1);
    }
}

} // namespace

ColumnProfile ColumnProfile::Of(const Sprite& sprite) {
    ColumnProfile p;
    const std::vector<uint8_t>& px = sprite.pixels();
    const int w = sprite.width(), h = sprite.height();
    for (int i = 0; i < kSize; ++i) {
        if (w <= 0 || h <= 0 || px.size() < size_t(w) * size_t(h) * 4) {
            p.texels[size_t(i)] = {256, 256, 256, 256};
            continue;
        }
        // Nearest texel to the middle of the entry, as the texture is sampled.
        int y = std::min(h - 1, int((float(i) + 0.5f) / kSize * float(h)));
        size_t at = (size_t(y) * size_t(w) + size_t(w / 2)) * 4;
        // 0..255 to 0..256, so that an opaque white texel keeps the colour as it is.
        for (int c = 0; c < 4; ++c) p.texels[size_t(i)][size_t(c)] = uint32_t(px[at + size_t(c)]) + (px[at + size_t(c)] >> 7);
    }
    return p;
}

void BlendShadedTriangles(const PixelTarget& target, const DrawVertex* verts, int vertexCount, const int* indices,
                          int indexCount, const ColumnProfile& profile) {
    if (!target.pixels) return;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        const DrawVertex* v[3] = {&verts[a], &verts[b], &verts[c]};
        bool finite = true;
        for (const DrawVertex* d : v) finite = finite && std::isfinite(d->position.x) && std::isfinite(d->position.y) &&
                                              std::fabs(d->position.x) < 1e6f && std::fabs(d->position.y) < 1e6f;
        if (finite) FillTriangle(target, Snap(*v[0]), Snap(*v[1]), Snap(*v[2]), profile);
    }
}

} // namespace eng
