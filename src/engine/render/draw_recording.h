#pragma once
// What the renderer sent to its target while a recording was attached, in order: the calls
// it made into SDL and the prepared copies it blended itself. Kept so that a benchmark can
// send the same picture through SDL on its own and compare the pixels. Recording copies
// every vertex and copy it sees; nothing is recorded unless one is attached.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

struct RecordedDraw {
    enum class Kind {
        Clear,    // the whole target in colour
        FillRect, // rect in colour, blended when blend is set
        Viewport, // rect becomes the viewport
        Geometry, // triangles with texture (null: plain colour), blending as the texture says
        Blit,     // a prepared copy's pixels blended at rect.x, rect.y with colour as its tint
    };
    Kind kind = Kind::Clear;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool blend = false;
    SDL_Texture* texture = nullptr;
    // Geometry: laid out as SDL_Vertex (position, colour as 4 bytes, texture coordinates).
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    // Blit: the copy's ARGB pixels (straight alpha, width x height) and the quad it stands
    // for (texture, corners in order top-left, top-right, bottom-right, bottom-left).
    std::shared_ptr<const std::vector<uint32_t>> pixels;
    DrawVertex quad[4] = {};
};

struct DrawRecording {
    std::vector<RecordedDraw> draws;
};

} // namespace eng
