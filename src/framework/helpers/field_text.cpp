/*
 * Converts text to numbers and booleans after trimming blanks, writing the output only once the
 * whole text has been accepted.
 */
#include "framework/helpers/field_text.h"

#include <cctype>
#include <cmath>

#include "engine/core/number_chars.h"

namespace Zeph::Helpers {

std::string_view TrimBlanks(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // Cannot be npos here, because a non-blank character was already found.
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool ParseFloatInvariant(std::string_view text, double& out) {
    std::string_view t = TrimBlanks(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    auto [end, ec] = eng::FromChars(t.data(), t.data() + t.size(), v);
    // The end check rejects trailing characters, as in "1.5x", and the finite check keeps
    // infinities and NaN out of records.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    std::string_view t = TrimBlanks(text);
    // Only the text is lowered, so word must be given in lower case.
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (t.size() != word.size()) return false;
        // The unsigned char cast matters because tolower is undefined for negative values other
        // than EOF.
        for (size_t i = 0; i < t.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(t[i])) != word[i]) return false;
        return true;
    };
    if (equalsIgnoringCase("true")) out = true;
    else if (equalsIgnoringCase("false")) out = false;
    else return false;
    return true;
}

} // namespace Zeph::Helpers
