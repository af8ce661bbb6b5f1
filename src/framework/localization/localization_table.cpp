/*
 * Parses key=value text into a lookup map and a list of keys in file order, using one splitter for
 * both lines and pieces.
 */
#include "framework/localization/localization_table.h"

namespace Zeph::Localization {

namespace {
// Yields one piece more than there are separators, so empty input gives one empty piece and a
// final line feed gives an empty last line. The views point into the input, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    for (;;) {
        size_t at = s.find(sep, begin);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(begin));
            return parts;
        }
        parts.push_back(s.substr(begin, at - begin));
        begin = at + 1;
    }
}
} // namespace

LocalizationTable ParseLocalizationTable(std::string_view text, const std::function<void(int line)>& onBadLine) {
    LocalizationTable table;
    std::vector<std::string_view> lines = Split(text, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty() || line == "\r" || line.find("//") != std::string_view::npos) continue;
        std::vector<std::string_view> pieces = Split(line, '=');
        // "key=" passes with an empty text, while "a=b=c" gives three pieces and is reported.
        if (pieces.size() != 2) {
            if (onBadLine) onBadLine(int(i + 1));
            continue;
        }
        std::string key(pieces[0]);
        if (table.texts.emplace(key, std::string(pieces[1])).second) table.keys.push_back(std::move(key));
    }
    return table;
}

} // namespace Zeph::Localization
