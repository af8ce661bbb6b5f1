#pragma once
// The triangles of an image in its local rect: simple, aspect-kept, nine-slice and the
// fills. Positions are local canvas units; texture coordinates have v going up.
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace eng {

struct MeshVertex {
    Vec2 position;
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
    void Clear() { vertices.clear(); indices.clear(); }
    // Axis-aligned, p0 bottom-left (y up); the vertices start at the top-left corner.
    void AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1);
    float Area() const;
};

struct ImageShape {
    Rect rect;
    Vec2 spriteSize{1, 1};
    SpriteBorder border; // pixels of the sprite
    float borderScale = 1; // canvas units per sprite pixel
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool clockwise = true;
    float fillAmount = 1;
};

void BuildImageMesh(const ImageShape& shape, Mesh& out);

// The part of rect that shows a sprite of this size with its aspect kept (centred).
Rect FitAspect(Rect rect, Vec2 spriteSize);

} // namespace eng
