/*
 * Turns backslash escapes back into the characters they stand for, in one pass from left to right.
 * Hex escapes are read by ReadHex and written out as UTF-8, while malformed ones stay as they were
 * written.
 */
#include "framework/helpers/regex_unescape.h"

namespace Zeph::Helpers {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[at]; -1 when they are not all there.
long ReadHex(std::string_view text, size_t at, int digits) {
    // Checked before reading, so an escape cut off by the end of the text is refused.
    if (at + digits > text.size()) return -1;
    long value = 0;
    for (int i = 0; i < digits; ++i) {
        int d = HexValue(text[at + i]);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

// Three bytes are the longest form needed, as four hex digits reach at most 0xFFFF. For example,
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::string RegexUnescape(std::string_view text) {
    std::string out;
    // No escape comes out longer than it was written, so this one allocation is enough.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A lone backslash at the end has nothing to escape and is kept.
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char e = text[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'a': out += '\a'; break;
        case 'e': out += '\x1b'; break;
        case 'x':
        case 'u': {
            int digits = e == 'x' ? 2 : 4;
            long value = ReadHex(text, i + 1, digits);
            if (value < 0) {
                // The index stays on the letter, so the characters after it are handled as
                // ordinary text: \xZ1 comes out unchanged.
                out += '\\';
                out += e;
            } else {
                AppendUtf8(out, (unsigned long)value);
                // Stops on the last digit; the loop's own step moves past it.
                i += digits;
            }
            break;
        }
        // Other characters just lose their backslash, so \. gives a dot and a doubled backslash
        // gives one.
        default: out += e; break;
        }
    }
    return out;
}

} // namespace Zeph::Helpers
