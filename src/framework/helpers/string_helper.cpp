/*
 * Turns hand-written range text into a vector by cutting it at the separator and parsing the
 * pieces as numbers.
 */
#include "framework/helpers/string_helper.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/helpers/field_text.h"

namespace Zeph::Helpers {

eng::Vec2 StringHelper::ConvertToVector2(std::string_view rangeStr, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // An empty separator is found at every position without moving start, so the loop below would
    // never end; the whole text is one piece instead.
    if (separator.empty()) {
        pieces.push_back(rangeStr);
    } else {
        size_t start = 0;
        for (;;) {
            size_t at = rangeStr.find(separator, start);
            pieces.push_back(rangeStr.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos) break;
            // With "50|100" the separator is found at 2, start becomes 3 and the rest, "100", is
            // the last piece.
            start = at + separator.size();
        }
    }
    double first = 0, second = 0;
    if ((pieces.size() != 1 && pieces.size() != 2) || !ParseFloatInvariant(pieces[0], first) ||
        (pieces.size() == 2 && !ParseFloatInvariant(pieces[1], second))) {
        eng::Log::Error("StringHelper.ConvertToVector2: '" + std::string(rangeStr) + "' is not a number range");
        return {0, 0};
    }
    if (pieces.size() == 1) second = first;
    return {float(first), float(second)};
}

} // namespace Zeph::Helpers
