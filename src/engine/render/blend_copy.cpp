#include "engine/render/blend_copy.h"

#include <algorithm>

namespace eng {

namespace {

// v / 255 for v up to 255 * 255, exactly, without a division.
inline uint32_t Div255(uint32_t v) { return (v * 0x8081u) >> 23; }

// The same sums SDL's blitter does per pixel, without branches so that the compiler can
// work on several pixels at once: a clear source pixel leaves the target as it was, an
// opaque one replaces it.
template <bool Tinted>
void BlendRow(const uint32_t* __restrict src, uint32_t* __restrict dst, int n, Tint t) {
    const uint32_t tr = t.r, tg = t.g, tb = t.b, ta = t.a;
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i], d = dst[i];
        uint32_t sa = s >> 24, sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
        if constexpr (Tinted) {
            sr = Div255(sr * tr);
            sg = Div255(sg * tg);
            sb = Div255(sb * tb);
            sa = Div255(sa * ta);
        }
        const uint32_t k = 255 - sa;
        const uint32_t dr = Div255(sr * sa) + Div255(k * ((d >> 16) & 255));
        const uint32_t dg = Div255(sg * sa) + Div255(k * ((d >> 8) & 255));
        const uint32_t db = Div255(sb * sa) + Div255(k * (d & 255));
        const uint32_t da = sa + Div255(k * (d >> 24));
        dst[i] = da << 24 | dr << 16 | dg << 8 | db;
    }
}

} // namespace

void BlendCopy(const PreparedCopy& copy, const PixelTarget& target, int x, int y, Tint tint) {
    if (tint.a == 0) return;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const int firstRow = std::max(0, -y), endRow = std::min(copy.height, target.height - y);
    for (int row = firstRow; row < endRow; ++row) {
        auto [first, last] = copy.spans[size_t(row)];
        first = std::max(first, -x);
        last = std::min(last, target.width - x);
        if (first >= last) continue;
        const uint32_t* src = copy.pixels.data() + size_t(row) * size_t(copy.width) + size_t(first);
        uint32_t* dst = target.pixels + size_t(y + row) * size_t(target.stride) + size_t(x + first);
        if (tinted) BlendRow<true>(src, dst, last - first, tint);
        else BlendRow<false>(src, dst, last - first, tint);
    }
}

} // namespace eng
