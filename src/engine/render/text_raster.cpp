/*
 * Turns a text and its style into one surface, or only into that surface's size. Both entry points
 * go through Prepare, which opens the font, splits the coloured runs into measured pieces, wraps
 * them into lines and works out the size, so a measured text and a drawn one agree. Drawing then
 * joins neighbouring pieces of one colour again, as Prepare did to measure them. Open fonts stay
 * in one static cache that has no lock, so calls must not overlap between threads.
 */
#include "engine/render/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/render/rich_text.h"

namespace eng {

namespace {

// Open fonts by file and pixel size, closed at exit.
struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::set<std::string> failed;
    // Fonts are closed before TTF_Quit, because closing one needs the library still running.
    ~FontCache() {
        for (auto& [key, f] : fonts) TTF_CloseFont(f);
        if (TTF_WasInit()) TTF_Quit();
    }
};

TTF_Font* FontAt(const std::string& file, int px) {
    static FontCache cache;
    auto& fonts = cache.fonts;
    auto& failed = cache.failed;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Text: cannot start the font library: ") + TTF_GetError());
        return nullptr;
    }
    // Clamped before the key is made, so sizes 0 and 1 share one open font.
    px = std::clamp(px, 1, 1024);
    auto key = std::make_pair(file, px);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    // A failure is remembered by file, not by size: it is logged once and the file is not tried
    // again, while sizes already open are still found above.
    if (failed.count(file)) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), px, 0);
    if (!f) {
        Log::Error("Text: cannot open the font '" + file + "': " + TTF_GetError());
        failed.insert(file);
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts[key] = f;
    return f;
}

// The first range also holds kana and CJK punctuation. Hangul syllables (from 0xAC00) lie outside,
// so Korean breaks at spaces like Latin text.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

struct Piece {
    std::string text;
    Color color;
    int width = 0;
    bool space = false, newline = false;
};

int Width(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (!s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

// Pieces that a line may break between: words, single spaces, single CJK characters.
std::vector<Piece> Split(TTF_Font* f, const std::vector<TextRun>& runs) {
    std::vector<Piece> out;
    for (auto& run : runs) {
        std::string word;
        auto flush = [&] {
            if (word.empty()) return;
            out.push_back({word, run.color, Width(f, word)});
            word.clear();
        };
        for (char32_t c : DecodeUtf8(run.text)) {
            if (c == '\n') {
                flush();
                Piece p;
                p.newline = true;
                out.push_back(p);
            } else if (c == ' ' || c == '\t') {
                // A tab becomes a single space, so it does not align columns.
                flush();
                out.push_back({" ", run.color, Width(f, " "), true});
            } else if (c == '\r') {
            } else if (IsCjk(c)) {
                flush();
                std::string s;
                AppendUtf8(s, c);
                out.push_back({s, run.color, Width(f, s)});
            } else {
                AppendUtf8(word, c);
            }
        }
        // Words end with their run, so one whose colour changes midway becomes two pieces and a
        // line may break between them.
        flush();
    }
    return out;
}

struct Line {
    std::vector<Piece> pieces;
    int width = 0; // without trailing spaces
};

// Greedy filling: with maxWidth 100, pieces of 60, a space of 10 and 50 reach 120, so the last
// starts a second line and the first keeps width 60. A maxWidth of 0 leaves only the breaks at
// newlines.
std::vector<Line> Layout(TTF_Font* f, const std::vector<Piece>& pieces, int maxWidth) {
    std::vector<Line> lines(1);
    int x = 0;
    auto newLine = [&] {
        lines.emplace_back();
        x = 0;
    };
    auto place = [&](const Piece& p) {
        lines.back().pieces.push_back(p);
        x += p.width;
        if (!p.space) lines.back().width = x;
    };
    for (const Piece& p : pieces) {
        if (p.newline) { newLine(); continue; }
        // A space never causes a break; it may hang past the edge, where it does not count in the
        // line's width.
        if (maxWidth > 0 && x + p.width > maxWidth && !p.space) {
            if (x > 0) newLine();
            if (p.width > maxWidth) {
                // A word longer than the line breaks between its letters.
                std::string part;
                for (char32_t c : DecodeUtf8(p.text)) {
                    std::string next = part;
                    AppendUtf8(next, c);
                    // The test on part keeps at least one letter on each line, so a letter wider
                    // than maxWidth is still placed and the loop moves on.
                    if (!part.empty() && Width(f, next) > maxWidth) {
                        place({part, p.color, Width(f, part)});
                        newLine();
                        part.clear();
                        AppendUtf8(part, c);
                    } else {
                        part = std::move(next);
                    }
                }
                // The rest leaves its line open, so the next piece can follow on it.
                if (!part.empty()) place({part, p.color, Width(f, part)});
                continue;
            }
        }
        // Lines begun by a newline count too; only the text's first line keeps its leading spaces.
        if (p.space && x == 0 && lines.size() > 1 && lines.back().pieces.empty()) continue; // no space opens a wrapped line
        place(p);
    }
    return lines;
}

struct Prepared {
    TTF_Font* font = nullptr;
    std::vector<Line> lines;
    int width = 0, height = 0, skip = 0;
    bool missing = false;
};

// Rectangles and spacings come from scenes and layouts: a width past any picture, a NaN
// or a negative one must not reach an int conversion.
constexpr double kLargestPixels = 1 << 20;

// Infinity gives low as well, not the upper bound: an infinite maxWidth becomes 0, which turns
// wrapping off.
int PixelsOf(double v, int low) {
    if (!std::isfinite(v)) return low;
    return int(std::clamp(v, double(low), kLargestPixels));
}

// Without a font or a text the sizes stay 0, which callers take as nothing to draw.
Prepared Prepare(const std::string& text, const TextStyle& style, bool checkGlyphs) {
    Prepared p;
    p.font = FontAt(style.fontFile, style.pixelSize);
    if (!p.font || text.empty()) return p;
    Color base{style.color.r, style.color.g, style.color.b, 1};
    std::vector<TextRun> runs = style.richText ? ParseRichText(text, base) : std::vector<TextRun>{{text, base}};
    if (checkGlyphs)
        for (auto& r : runs)
            for (char32_t c : DecodeUtf8(r.text))
                if (c > ' ' && !TTF_GlyphIsProvided32(p.font, Uint32(c))) p.missing = true;
    p.lines = Layout(p.font, Split(p.font, runs), style.wrap ? PixelsOf(std::floor(double(style.maxWidth)), 0) : 0);
    // Widths of whole colour segments: joined glyphs kern and overhang unlike single pieces.
    for (auto& l : p.lines) {
        while (!l.pieces.empty() && l.pieces.back().space) l.pieces.pop_back();
        int w = 0;
        size_t i = 0;
        while (i < l.pieces.size()) {
            std::string seg;
            Color c = l.pieces[i].color;
            while (i < l.pieces.size() && l.pieces[i].color == c) seg += l.pieces[i++].text;
            w += Width(p.font, seg);
        }
        // Replaces Layout's sum of single pieces, so it may differ slightly from the width the
        // wrapping went by.
        l.width = w;
    }
    // At least 1, so that a zero or negative spacing still moves each line down.
    p.skip = PixelsOf(std::round(double(TTF_FontLineSkip(p.font)) * double(style.lineSpacing)), 1);
    for (auto& l : p.lines) p.width = std::max(p.width, l.width);
    // The last line takes the font's full height: height 30, skip 40 and three lines give 30 + 2 *
    // 40 = 110. Layout returns at least one line, so size() - 1 cannot wrap.
    p.height = PixelsOf(double(TTF_FontHeight(p.font)) + double(p.skip) * double(p.lines.size() - 1), 0);
    return p;
}

} // namespace

Vec2 MeasureText(const std::string& text, const TextStyle& style) {
    Prepared p = Prepare(text, style, false);
    return {float(p.width), float(p.height)};
}

TextRasterResult RasterizeText(const std::string& text, const TextStyle& style) {
    TextRasterResult out;
    Prepared p = Prepare(text, style, true);
    out.missingGlyphs = p.missing;
    // A text of spaces alone has width 0 and ends here without a surface.
    if (!p.font || p.width <= 0 || p.height <= 0) return out;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return out;
    // Transparent pixels carry the text colour so that filtering leaves no dark fringe.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(style.color.r * 255), Uint8(style.color.g * 255),
                                         Uint8(style.color.b * 255), 0));
    float ax = AnchorX(style.align);
    int y = 0;
    for (auto& line : p.lines) {
        // Only the horizontal part of align matters here: a 120-pixel line in a 200-pixel picture
        // starts at 0, 40 or 80.
        int x = int(std::lround((p.width - line.width) * ax));
        // Pieces of one colour are drawn together so that kerning inside them holds.
        size_t i = 0;
        while (i < line.pieces.size()) {
            std::string seg;
            Color c = line.pieces[i].color;
            int measured = 0;
            while (i < line.pieces.size() && line.pieces[i].color == c) {
                seg += line.pieces[i].text;
                measured += line.pieces[i].width;
                ++i;
            }
            SDL_Color sc{Uint8(Clamp01(c.r) * 255 + 0.5f), Uint8(Clamp01(c.g) * 255 + 0.5f), Uint8(Clamp01(c.b) * 255 + 0.5f), 255};
            SDL_Surface* g = TTF_RenderUTF8_Blended(p.font, seg.c_str(), sc);
            if (g) {
                // Blending keeps what is already drawn where glyph boxes overlap, as they do with
                // tight line spacing.
                SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
                SDL_Rect dst{x, y, g->w, g->h};
                SDL_BlitSurface(g, nullptr, s, &dst);
                // Taken from g, since the blit rewrites dst with the clipped rectangle.
                x += g->w;
                SDL_FreeSurface(g);
            } else {
                // Keeps the following segments in place when this one cannot be drawn.
                x += measured;
            }
        }
        y += p.skip;
    }
    out.surface = s;
    out.width = p.width;
    out.height = p.height;
    return out;
}

} // namespace eng
