/*
 * Turns a text and its style into a texture at screen resolution and keeps it until something that
 * shapes the pixels changes. Prepare fills and returns that cache, while preferredSize measures
 * without touching it; both build their style through StyleOf, so the same scale and width give
 * the same wrapping.
 */
#include "engine/ui/text.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/fonts.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_cache.h"

namespace eng {

Text::Text() : cache_(std::make_unique<Cache>()) {}
Text::~Text() = default;

namespace {
TextStyle StyleOf(const Text& t, const std::string& font, float ppu, float rectWidth) {
    TextStyle s;
    s.fontFile = Fonts::FileFor(font);
    s.pixelSize = std::max(1, int(std::lround(t.fontSize() * ppu)));
    // Alpha is left out of the style, so fading a text does not make Prepare rasterize it again;
    // changing its red, green or blue does.
    s.color = t.color().WithAlpha(1);
    s.align = t.alignment;
    s.wrap = t.wrap;
    // Whole pixels, and 0 without wrapping, so width changes too small to matter keep the cached
    // picture.
    s.maxWidth = t.wrap ? std::floor(rectWidth * ppu + 0.5f) : 0;
    s.lineSpacing = t.lineSpacing;
    s.richText = t.richText;
    return s;
}
} // namespace

const Text::Cache& Text::Prepare(Renderer& renderer, float ppu, float rectWidth) const {
    Cache& c = *cache_;
    TextStyle style = StyleOf(*this, font_.get(), ppu, rectWidth);
    Renderer* r = &renderer;
    bool haveTexture = r && r->TextureIn(c.slot);
    // Width 0 is a result with nothing to draw, which needs no texture; without that case it would
    // be rasterized again on every call.
    if (c.valid && c.text == text_.get() && c.style == style && (haveTexture || c.width == 0)) return c;
    c.text = text_.get();
    c.style = style;
    c.valid = true;
    c.pixelsPerUnit = ppu;
    c.width = c.height = 0;
    c.slot.Release();
    TextRasterResult res = RasterizeText(text_.get(), style);
    if (res.missingGlyphs && c.warnedFor != text_.get()) {
        c.warnedFor = text_.get();
        std::string where = sceneObject() ? sceneObject()->Path() : std::string("?");
        Log::Warning("Text '" + where + "': the font '" + style.fontFile + "' lacks glyphs of \"" + text_.get() +
                     "\"; drawing what it has");
    }
    if (res.surface) {
        if (r) r->Upload(c.slot, res.surface);
        c.width = res.width;
        c.height = res.height;
        SDL_FreeSurface(res.surface);
    }
    return c;
}

Vec2 Text::preferredSize() const {
    float ppu = float(Screen::width()) / kReferenceWidth;
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    Vec2 px = MeasureText(text_.get(), StyleOf(*this, font_.get(), ppu, width));
    // Pixels back to canvas units: at ppu 0.5, 40 measured pixels are 80 units.
    return px / ppu;
}

ENG_COMPONENT(Text);

} // namespace eng
