#pragma once
// A pixel of the headless frame split into its colour channels, for tests that check what
// was drawn at a point.
#include <cstdint>

#include "engine/render/renderer.h"

namespace test {

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(eng::Renderer& renderer, int x, int y) {
    const uint32_t c = renderer.ReadPixel(x, y);
    return {int(c >> 24), int((c >> 16) & 255), int((c >> 8) & 255)};
}

} // namespace test
