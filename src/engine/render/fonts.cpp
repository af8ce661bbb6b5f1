#include "engine/render/fonts.h"

#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/picture_changes.h"
#include "engine/core/regular_file.h"
#include "engine/core/resources.h"

namespace eng::Fonts {

namespace {
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
std::string& Language() {
    static std::string l = "en";
    return l;
}
} // namespace

void SetLanguage(const std::string& language) {
    Language() = language.empty() ? "en" : language;
    PictureChanges::Note(); // texts in the language's font take another
}
const std::string& language() { return Language(); }

bool IsCjkLanguage(const std::string& l) {
    // Matches at position 0 alone and minds case: "zh-Hant" passes through "zh", but "Japanese"
    // needs its own entry beside "ja".
    auto starts = [&](const char* p) { return l.rfind(p, 0) == 0; };
    return starts("zh") || starts("ja") || starts("jp") || starts("cn") || starts("ChineseS") || starts("ChineseT") ||
           starts("Japanese");
}

namespace {

bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f)
        if (d->empty()) break; // a trailing separator
        else if (f == file.end() || *f != *d) return false;
    return true;
}

// The font file a text names: under the content folder, or one of the system fonts the game
// ships with; the real path (links followed) must stay there and be a regular file. Empty,
// with the reason in why, for anything else.
std::string Resolve(const std::string& font, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (font.find('\0') != std::string::npos || font.find("..") != std::string::npos) {
        why = "a font path may not climb out of its folder";
        return {};
    }
    fs::path given(font);
    std::vector<fs::path> folders;
    if (given.is_absolute()) {
        for (const char* shipped : {kLatinFont, kCjkFont}) folders.push_back(fs::path(shipped).parent_path());
    } else {
        folders.push_back(fs::path(Resources::ContentRoot()));
        given = folders.back() / given;
    }
    fs::path real = fs::weakly_canonical(given, ec);
    bool inside = false;
    for (auto& folder : folders) {
        fs::path root = fs::weakly_canonical(folder, ec);
        if (!ec && Inside(real, root)) inside = true;
    }
    if (!inside) {
        why = fs::path(font).is_absolute() ? "only fonts under the content folder or the game's system fonts are used"
                                           : "it leads out of the content folder";
        return {};
    }
    if (!fs::exists(real, ec)) {
        why = "no such file";
        return {};
    }
    if (std::string kind = RegularFile::NotRegular(real.string()); !kind.empty()) {
        why = "it is " + kind + ", not a regular file";
        return {};
    }
    return real.string();
}

} // namespace

std::string FileFor(const std::string& font) {
    const char* byLanguage = IsCjkLanguage(Language()) ? kCjkFont : kLatinFont;
    if (font.empty()) return byLanguage;
    if (font == "latin") return kLatinFont;
    if (font == "cjk") return kCjkFont;
    // The built-in font that texts fall back to when a language has none of its own.
    if (font == "Arial.ttf") return kLatinFont;
    // Texts ask every frame: a name is resolved (and refused, with one line) once per content folder.
    static std::map<std::pair<std::string, std::string>, std::string> resolved;
    auto key = std::make_pair(Resources::ContentRoot(), font);
    auto it = resolved.find(key);
    if (it == resolved.end()) {
        std::string why;
        std::string file = Resolve(font, why);
        if (file.empty())
            Log::Error("Font '" + Log::Shown(font) + "': " + why + "; the language's own font is used");
        it = resolved.emplace(key, file).first;
    }
    return it->second.empty() ? byLanguage : it->second;
}

} // namespace eng::Fonts
