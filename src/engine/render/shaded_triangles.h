#pragma once
// Triangles blended straight into ARGB pixels, their colour shaded between the corners and
// multiplied by a strip of a texture: one column, looked up by the corners' v. SDL's software
// rasteriser fills each blended triangle through a fresh surface the size of its bounding box,
// which a long thin ribbon across the screen makes many times its area; this touches only the
// pixels inside. Corners are snapped to 1/16 pixel and edges tested in integers with a
// top-left rule, so triangles sharing an edge neither overlap nor leave pinholes.
#include <array>
#include <cstdint>

#include "engine/render/blend_copy.h"
#include "engine/render/renderer.h"

namespace eng {

class Sprite;

// A texture's column at u = 0.5, top to bottom, straight-alpha RGBA in 0..256.
struct ColumnProfile {
    static constexpr int kSize = 64;
    std::array<std::array<uint32_t, 4>, kSize> texels{};
    static ColumnProfile Of(const Sprite& sprite);
};

// Positions are target pixels, colours straight alpha; v picks the profile's texel (nearest,
// as SDL samples). Blends as SDL_BLENDMODE_BLEND does.
void BlendShadedTriangles(const PixelTarget& target, const DrawVertex* verts, int vertexCount, const int* indices,
                          int indexCount, const ColumnProfile& profile);

} // namespace eng
