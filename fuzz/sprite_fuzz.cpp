// Sprite descriptions (content/sprites), rasterised.
#include "engine/core/resources.h"
#include "engine/render/sprite_shapes.h"
#include "fuzz_target.h"

// Text that does not parse as JSON ends the run; parsed values go to the rasteriser, whose error
// is ignored.
RICOCHET_FUZZ_TARGET(sprite) {
    fuzz::Quiet();
    eng::Json j;
    if (!eng::Resources::ParseJson(fuzz::Text(data, size), j, "fuzz.json")) return 0;
    std::string error;
    eng::SpriteShapes::Build(j, error);
    return 0;
}
