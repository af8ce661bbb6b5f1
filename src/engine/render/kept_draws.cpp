/*
 * Compares two kept runs of draws, sizes first, then batches, then vertex bytes and indices;
 * generation and texturesFreed take no part in the result.
 */
#include "engine/render/kept_draws.h"

#include <algorithm>
#include <cstring>

namespace eng {

bool KeptDraws::SameDrawsAs(const KeptDraws& o) const {
    if (batches.size() != o.batches.size() || vertices.size() != o.vertices.size() || indices.size() != o.indices.size())
        return false;
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch &a = batches[i], &b = o.batches[i];
        if (a.texture != b.texture || a.firstVertex != b.firstVertex || a.vertexCount != b.vertexCount ||
            a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
            return false;
    }
    // The size check above keeps both reads inside o's vectors. An empty vector's data() may be
    // null, which memcmp must not be given even for zero bytes.
    return (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(GeometryVertex)) == 0) &&
           std::equal(indices.begin(), indices.end(), o.indices.begin());
}

} // namespace eng
