/*
 * Turns a text's font name into a file path, using the language held in one static string when the
 * name is empty.
 */
#include "engine/render/fonts.h"

namespace eng::Fonts {

namespace {
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
std::string& Language() {
    static std::string l = "en";
    return l;
}
} // namespace

void SetLanguage(const std::string& language) { Language() = language.empty() ? "en" : language; }
const std::string& language() { return Language(); }

bool IsCjkLanguage(const std::string& l) {
    // Matches at position 0 alone and minds case: "zh-Hant" passes through "zh", but "Japanese"
    // needs its own entry beside "ja".
    auto starts = [&](const char* p) { return l.rfind(p, 0) == 0; };
    return starts("zh") || starts("ja") || starts("jp") || starts("cn") || starts("ChineseS") || starts("ChineseT") ||
           starts("Japanese");
}

std::string FileFor(const std::string& font) {
    if (font.empty()) return IsCjkLanguage(Language()) ? kCjkFont : kLatinFont;
    if (font == "latin") return kLatinFont;
    if (font == "cjk") return kCjkFont;
    // The built-in font that texts fall back to when a language has none of its own.
    if (font == "Arial.ttf") return kLatinFont;
    // Other names pass through as paths, without a check that the file exists.
    return font;
}

} // namespace eng::Fonts
