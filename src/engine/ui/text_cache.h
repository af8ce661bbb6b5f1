#pragma once
// A text's rasterised picture and what it was made from. Internal to the engine.
#include <string>

#include "engine/render/sprite.h"
#include "engine/render/text_raster.h"
#include "engine/ui/text.h"

namespace eng {

struct Text::Cache {
    std::string text;
    TextStyle style;
    bool valid = false;
    TextureSlot slot;
    int width = 0, height = 0; // pixels
    float pixelsPerUnit = 1;
    std::string warnedFor; // the string whose missing glyphs were reported
};

} // namespace eng
