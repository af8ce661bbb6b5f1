#pragma once
// What a run of draws sent to the target, kept to be sent again as it was: a canvas that
// has not changed since its last frame is not walked again (see Renderer::Keep). Its
// textures belong to the renderer that made it, which sends it only while it has freed no
// texture since.
#include <cstdint>
#include <vector>

#include "engine/render/triangle_split.h"

struct SDL_Texture;

namespace eng {

struct KeptDraws {
    struct Batch {
        SDL_Texture* texture = nullptr;
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;
    };
    std::vector<Batch> batches;
    std::vector<GeometryVertex> vertices;
    std::vector<int> indices; // each batch's, into its own vertices
    uint32_t generation = 0;  // the renderer's that kept them; 0: nothing kept
    uint64_t texturesFreed = 0; // that renderer's count when they were kept

    void Clear() {
        batches.clear();
        vertices.clear();
        indices.clear();
        generation = 0;
    }
    // The same calls with the same textures, vertices and indices, bit for bit.
    bool SameDrawsAs(const KeptDraws& o) const;
};

} // namespace eng
