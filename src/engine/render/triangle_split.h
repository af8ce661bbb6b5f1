#pragma once
// SDL's software rasteriser (2.26) works out a textured triangle's texel as the texel of a
// corner times twice the triangle's area in half pixels, in 32 bits: past about 2^31 (a
// triangle with 1,100-pixel sides over a 512-texel texture) the sum wraps and the triangle
// is filled from memory outside its texture. Such triangles are cut into smaller ones first.
#include <cstdint>
#include <vector>

namespace eng {

// Laid out as SDL_Vertex.
struct GeometryVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// Whether SDL can fill the triangle a, b, c from a texture of texW x texH texels.
bool FitsSoftwareRasteriser(const GeometryVertex& a, const GeometryVertex& b, const GeometryVertex& c, int texW, int texH);

// Cuts each triangle of indices[firstIndex..] that does not fit into four at its sides'
// midpoints (again until they fit), appending the new corners to verts. The triangles keep
// their order, so overlapping ones blend as before. False when nothing needed cutting.
bool SplitForSoftwareRasteriser(std::vector<GeometryVertex>& verts, std::vector<int>& indices, size_t firstIndex,
                                int texW, int texH);

} // namespace eng
