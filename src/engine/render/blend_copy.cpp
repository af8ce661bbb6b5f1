#include "engine/render/blend_copy.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// v / 255 for v up to 255 * 255, exactly, without a division.
inline uint32_t Div255(uint32_t v) { return (v * 0x8081u) >> 23; }

// The same sums SDL's blitter does per pixel, without branches so that the compiler can
// work on several pixels at once: a clear source pixel leaves the target as it was, an
// opaque one replaces it.
template <bool Tinted>
void BlendRowScalar(const uint32_t* __restrict src, uint32_t* __restrict dst, int n, Tint t) {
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


#if defined(__SSE2__)
// The same sums on four pixels at a time, channels as 16-bit lanes: (x + 1 + (x >> 8)) >> 8
// is x / 255 exactly for x up to 255 * 255.
inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

template <bool Tinted>
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i tint) {
    if constexpr (Tinted) s = Div255x8(_mm_mullo_epi16(s, tint));
    // Each pixel's alpha in its four lanes.
    const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // The source's colour is weighed by its alpha, its alpha by 255 (it stays as it is).
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i weight = _mm_or_si128(_mm_andnot_si128(alphaLanes, sa), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), sa);
    return _mm_add_epi16(Div255x8(_mm_mullo_epi16(s, weight)), Div255x8(_mm_mullo_epi16(d, keep)));
}

template <bool Tinted>
void BlendRow(const uint32_t* __restrict src, uint32_t* __restrict dst, int n, Tint t) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_and_si128(s, alphaBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue; // all clear
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        if (!Tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBytes)) == 0xFFFF) {
            _mm_storeu_si128(out, s); // all opaque
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = BlendTwo<Tinted>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint);
        const __m128i hi = BlendTwo<Tinted>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint);
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
    BlendRowScalar<Tinted>(src + i, dst + i, n - i, t);
}
#else
template <bool Tinted>
void BlendRow(const uint32_t* src, uint32_t* dst, int n, Tint t) {
    BlendRowScalar<Tinted>(src, dst, n, t);
}
#endif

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

void BlendPixels(const uint32_t* src, uint32_t* dst, int n) {
    if (n > 0) BlendRow<false>(src, dst, n, Tint{});
}

} // namespace eng
