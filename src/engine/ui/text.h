#pragma once
// A text in a rect: UTF-8, a font by language or by name, size in canvas units, colour,
// nine alignments, wrapping inside the rect, line spacing, and colour runs
// (<color=#RRGGBB>...</color>). The picture is cached and made again only when the string,
// font, size, colour or layout changes. Glyphs the font lacks log one warning per string.
#include <memory>
#include <string>

#include "engine/core/enum_traits.h"
#include "engine/render/sprite.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/graphic.h"

namespace eng {

class Renderer;

class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // "" (the language's font), "latin", "cjk" or a font file.
    const std::string& font() const { return font_; }
    void SetFont(std::string f) { font_ = std::move(f); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float s) { fontSize_ = s > 0 ? s : 1; }

    PictureField<TextAnchor> alignment = TextAnchor::UpperLeft;
    PictureField<bool> wrap = true;
    PictureField<float> lineSpacing = 1;
    PictureField<bool> richText = true;

    // Size the text takes in canvas units at the current screen (for fitting).
    Vec2 preferredSize() const;

    template <class R> static void Reflect(R& r);

    // The renderer's cached picture of the text.
    struct Cache;
    Cache& cache() const { return *cache_; }
    // The cached picture for this screen scale (pixels per canvas unit) and rect width;
    // remade when something it depends on changed.
    const Cache& Prepare(Renderer& renderer, float pixelsPerUnit, float rectWidth) const;

private:
    PictureField<std::string> text_;
    PictureField<std::string> font_;
    PictureField<float> fontSize_ = 40;
    std::unique_ptr<Cache> cache_;
};

} // namespace eng

template <class R>
void eng::Text::Reflect(R& r) {
    Graphic::Reflect(r);
    r.Field("text", &Text::text_);
    r.Field("font", &Text::font_);
    r.template Property<float>("fontSize", [](Text& t, float s) { t.SetFontSize(s); });
    r.Field("alignment", &Text::alignment);
    r.Field("wrap", &Text::wrap);
    r.Field("lineSpacing", &Text::lineSpacing);
    r.Field("richText", &Text::richText);
}
