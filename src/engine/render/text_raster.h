#pragma once
// Lays out and rasterises a text (rich-text runs, wrapping, alignment, line spacing) into
// one surface. Internal to the engine.
#include <string>

#include "engine/core/math.h"
#include "engine/render/text_anchor.h"

struct SDL_Surface;

namespace eng {

struct TextStyle {
    std::string fontFile;
    int pixelSize = 28;
    Color color;             // the colour of text outside colour tags (alpha ignored)
    TextAnchor align = TextAnchor::UpperLeft;
    bool wrap = true;
    float maxWidth = 0;      // pixels; wrapping happens only when > 0
    float lineSpacing = 1;   // times the font's line height
    bool richText = true;
    bool operator==(const TextStyle&) const = default;
};

struct TextRasterResult {
    SDL_Surface* surface = nullptr; // the caller frees it; null for an empty text or no font
    int width = 0, height = 0;
    bool missingGlyphs = false;
};

TextRasterResult RasterizeText(const std::string& text, const TextStyle& style);

// Width and height in pixels the text would take (no surface is made).
Vec2 MeasureText(const std::string& text, const TextStyle& style);

} // namespace eng
