#pragma once
// Blends a prepared copy onto ARGB pixels with a tint, the way SDL's software blitter
// modulates and blends (straight alpha), touching only the pixels the copy covers.
#include <cstdint>

#include "engine/render/copy_cache.h"

namespace eng {

struct PixelTarget {
    uint32_t* pixels = nullptr; // the top-left pixel
    int stride = 0;             // pixels per row
    int width = 0, height = 0;  // drawing is clipped to these
};

struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// The copy's top-left pixel goes to (x, y).
void BlendCopy(const PreparedCopy& copy, const PixelTarget& target, int x, int y, Tint tint);

// n straight-alpha ARGB pixels blended onto dst with the same sums, untinted.
void BlendPixels(const uint32_t* src, uint32_t* dst, int n);

} // namespace eng
